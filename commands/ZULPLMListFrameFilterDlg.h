#pragma once
/// \file
/// The filter dialog: lets the user choose the kinds and statuses of objects
/// that the list shows. The choice is the filter mask, one integer stored in
/// a preference repository so that it lasts from one run to the next; the
/// list frame refills the list after OK. The dialog only edits and stores
/// the mask: how an object reads it is the object's own business.
///
/// Mask bits (a set bit shows the kind): 0x1 product references
/// "PReferenceCKB", 0x2 product instances "PInstCKB", 0x4 representation
/// references "RReferenceCKB", 0x8 representation instances "RInstCKB",
/// 0x10 ports "RPortCKB", 0x20 connections "RConnCKB", 0x40 modified
/// "ModifCKB", 0x80 deleted "DeletCKB", 0x100 excluded "ExcludCKB".
///
/// A stored mask keeps these nine bits and drops any other (a later version
/// may store more); it reads as 0 when it is absent or is not one unsigned
/// decimal integer, and so does everything without a repository. A repository whose file is corrupt is reported by the
/// settings layer and gives none: nothing is then written, and the file,
/// with the user's other preferences, stays as it was.

#include "ZULDlgDialog.h"

class ZULCommand;
class ZULDlgCheckButton;
class ZULDlgToolsOptionsFrame;
class ZULNotification;
class ZULSysPreferenceRepository;

class ZULPLMListFrameFilterDlg : public ZULDlgDialog {
public:
  /// Every bit a mask may hold.
  static constexpr int AllBits = 0x1FF;
  /// Builds the whole dialog "WEDFilterPanel", hidden, and checks the boxes
  /// of the stored mask. `offeredKinds` (bits 0x1 to 0x20) says which object
  /// kinds get a box; 0 stands for 0x37, every kind but representation
  /// instances. `level` below 11145 offers the box of deleted objects. The
  /// repository named "PLMWorkspace" has no status boxes.
  ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &repository,
                           const ZULString &preferenceKey, int offeredKinds, int level);
  ~ZULPLMListFrameFilterDlg() override;
  /// "ZULPLMListFrameFilterDlg" for a level of 0 or less, else the base
  /// dialog's name for level - 1.
  const char *GetResourceFilename(int level = 0) const override;
  /// Checks the box of every bit of the stored mask; never unchecks one.
  void RestoreFilterState();
  /// The stored mask as RestoreFilterState reads it (0 without repository
  /// or valid value). The repository is the one the settings layer has
  /// under the dialog's repository name now, also after its Reset.
  int ReadStoredMask() const;
  /// The mask that OK would store with the boxes as they are now.
  int ComputeMask() const;

private:
  void OnFilterOK(ZULCommand *sender, ZULNotification *notification, void *data);
  void OnFilterCancel(ZULCommand *sender, ZULNotification *notification, void *data);
  ZULSysPreferenceRepository *_CurrentRepository() const;
  void _OpenRepository();

  ZULSysPreferenceRepository *_Repository;
  ZULString _PreferenceKey;
  ZULDlgToolsOptionsFrame *_ProductFrame;
  ZULDlgToolsOptionsFrame *_RepresentationFrame;
  ZULDlgToolsOptionsFrame *_PortConnectionFrame;
  ZULDlgCheckButton *_ProductReferenceCheck;
  ZULDlgCheckButton *_RepresentationReferenceCheck;
  ZULDlgCheckButton *_ProductInstanceCheck;
  ZULDlgCheckButton *_RepresentationInstanceCheck;
  ZULDlgCheckButton *_PortCheck;
  ZULDlgCheckButton *_ConnectionCheck;
  ZULDlgCheckButton *_ModifiedCheck;
  ZULDlgCheckButton *_DeletedCheck;
  ZULDlgCheckButton *_ExcludedCheck;
  int _OfferedKinds;
  unsigned char _IsWorkspace;
  ZULString _RepositoryName;
  unsigned long _OpenedAtRevision = 0;
};
