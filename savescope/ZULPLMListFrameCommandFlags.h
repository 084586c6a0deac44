#pragma once
/// \file
/// The command vocabulary a save command and the frame share: the bits of
/// the command flags (which commands a frame offers, given to
/// CreateCommandButtonFrame and CreateMultiListContextualMenu) and the
/// entries of the command availability array (which of them the selection
/// allows). Values are fixed: a host may store or combine them.

/// Bits of the command flags. A command needs every bit of its mask.
enum ZULPLMCommandFlag : int {
  ZULPLMCommandListMode = 1 << 0,
  ZULPLMCommandZoom = 1 << 1,
  ZULPLMCommandExclusion = 1 << 2,
  ZULPLMCommandSaveAsNewEvolution = 1 << 3,
  ZULPLMCommandPromote = 1 << 4,
  ZULPLMCommandVersion = 1 << 5,
  ZULPLMCommandSaveAsNew = 1 << 6,
  ZULPLMCommandLogInfo = 1 << 7,
  ZULPLMCommandFilter = 1 << 8,
  ZULPLMCommandGraph = 1 << 9,
  ZULPLMCommandSelectSimilar = 1 << 10,
  /// The exclusion analysis (impacts, roots) comes with the list mode.
  ZULPLMCommandExclusionAnalysis = ZULPLMCommandExclusion | ZULPLMCommandListMode,
};

/// Entries of the command availability array; toolbar button slots 0 to 18
/// are indexed alike.
enum ZULPLMCommandEntry : int {
  ZULPLMEntryLock = 0,
  ZULPLMEntryUnlock = 1,
  ZULPLMEntryMajorVersion = 2,
  ZULPLMEntryLogInfo = 3,
  ZULPLMEntryPromote = 4,
  ZULPLMEntryExclude = 5,
  ZULPLMEntryRestore = 6,
  ZULPLMEntryMinorVersion = 7,
  ZULPLMEntrySaveAsNew = 8,
  ZULPLMEntrySaveAsNewEvolution = 9,
  ZULPLMEntryZoomIn = 10,
  ZULPLMEntryZoomOut = 11,
  ZULPLMEntryReframeOn = 12,
  ZULPLMEntryCenterGraph = 13,
  ZULPLMEntrySelectSimilar = 14,
  ZULPLMEntryImmediateRevision = 16,
  ZULPLMEntryImmediateSaveAsNew = 17,
  ZULPLMEntryImmediateSaveAsNewEvolution = 18,
  ZULPLMEntryExclusionImpacts = 19,
  ZULPLMEntryExclusionRoots = 20,
  /// Commands that no entry stands for (select all, the dump).
  ZULPLMEntryNone = -1,
};
