#include "ZULPLMListFrameFilterDlg.h"

#include "ZULDlgCheckButton.h"
#include "ZULDlgFrame.h"
#include "ZULDlgSeparator.h"
#include "ZULDlgToolsOptionsFrame.h"
#include "ZULSysPreferenceRepository.h"

#include <string>

namespace {

enum : int {
  ProductReference = 0x1,
  ProductInstance = 0x2,
  RepresentationReference = 0x4,
  RepresentationInstance = 0x8,
  Port = 0x10,
  Connection = 0x20,
  Modified = 0x40,
  Deleted = 0x80,
  Excluded = 0x100
};

// Every kind but representation instances, offered when the frame names none.
constexpr int DefaultOfferedKinds = 0x37;
// From this level on the save no longer lists deleted objects apart.
constexpr int FirstLevelWithoutDeleted = 11145;
const char *const WorkspaceRepository = "PLMWorkspace";

/// The bits of this dialog in a mask written as one unsigned decimal
/// integer, however long; -1 for any other text. A later version with more
/// boxes stores more bits: the user's choices among these nine still hold.
int parseMask(const std::string &text) {
  if (text.empty())
    return -1;
  int known = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return -1;
    // The known bits are the value modulo 0x200, which needs no wider type.
    known = (known * 10 + (c - '0')) % (ZULPLMListFrameFilterDlg::AllBits + 1);
  }
  return known;
}

ZULDlgCheckButton *newBox(ZULDialog *parent, const char *name) {
  return new ZULDlgCheckButton(parent, ZULString(name));
}

bool checked(const ZULDlgCheckButton *box) { return box && box->GetState() == ZULDlgCheck; }

} // namespace

ZULPLMListFrameFilterDlg::ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &repository,
                                                   const ZULString &preferenceKey, int offeredKinds,
                                                   int level)
    : ZULDlgDialog(parent, ZULString("WEDFilterPanel"), ZULDlgDialogOKCancelStyle),
      _Repository(nullptr), _ProductFrame(nullptr), _RepresentationFrame(nullptr),
      _PortConnectionFrame(nullptr), _ProductReferenceCheck(nullptr),
      _RepresentationReferenceCheck(nullptr), _ProductInstanceCheck(nullptr),
      _RepresentationInstanceCheck(nullptr), _PortCheck(nullptr), _ConnectionCheck(nullptr),
      _ModifiedCheck(nullptr), _DeletedCheck(nullptr), _ExcludedCheck(nullptr), _OfferedKinds(0),
      _IsWorkspace(0) {
  _RepositoryName = repository;
  _OpenRepository();
  _PreferenceKey = preferenceKey;
  _OfferedKinds = offeredKinds == 0 ? DefaultOfferedKinds : offeredKinds;
  _IsWorkspace = repository == WorkspaceRepository ? 1 : 0;

  auto place = [](ZULDialog *widget, int row, int column, int attachment) {
    widget->SetGridConstraints(row, column, 1, 1, attachment);
  };

  _ProductFrame =
      new ZULDlgToolsOptionsFrame(this, ZULString("IDD_PTFRM"), ZULString("I_QPDNavProduct"));
  place(_ProductFrame, 0, 0, ZULDlgGridAttachAll);
  ZULDlgFrame *options = _ProductFrame->GetOptionsFrame();
  _ProductReferenceCheck = newBox(options, "PReferenceCKB");
  place(_ProductReferenceCheck, 0, 1, ZULDlgGridAttachAll);
  // Product references are always listed: the box only shows the choice.
  _ProductReferenceCheck->SetSensitivity(ZULDlgSensitivityOff);
  _ProductInstanceCheck = newBox(options, "PInstCKB");
  place(_ProductInstanceCheck, 0, 2, ZULDlgGridAttachAll);
  if (!(_OfferedKinds & ProductInstance))
    _ProductInstanceCheck->SetVisibility(ZULDlgHide);

  if (_OfferedKinds & (RepresentationReference | RepresentationInstance)) {
    _RepresentationFrame = new ZULDlgToolsOptionsFrame(this, ZULString("IDD_RPFRM"),
                                                       ZULString("I_QPDNavProductDocument"));
    place(_RepresentationFrame, 1, 0, ZULDlgGridAttachAll);
    options = _RepresentationFrame->GetOptionsFrame();
    _RepresentationReferenceCheck = newBox(options, "RReferenceCKB");
    if (_OfferedKinds & RepresentationReference)
      place(_RepresentationReferenceCheck, 1, 1, ZULDlgGridAttachLeft);
    else
      _RepresentationReferenceCheck->SetVisibility(ZULDlgHide);
    _RepresentationInstanceCheck = newBox(options, "RInstCKB");
    place(_RepresentationInstanceCheck, 1, 2, ZULDlgGridAttachLeft);
    if (!(_OfferedKinds & RepresentationInstance))
      _RepresentationInstanceCheck->SetVisibility(ZULDlgHide);
  }

  if (_OfferedKinds & (Port | Connection)) {
    _PortConnectionFrame =
        new ZULDlgToolsOptionsFrame(this, ZULString("IDD_RDSFRM"), ZULString("I_Constraint"));
    place(_PortConnectionFrame, 2, 0, ZULDlgGridAttachAll);
    options = _PortConnectionFrame->GetOptionsFrame();
    _PortCheck = newBox(options, "RPortCKB");
    if (_OfferedKinds & Port)
      place(_PortCheck, 2, 1, ZULDlgGridAttachAll);
    else
      _PortCheck->SetVisibility(ZULDlgHide);
    _ConnectionCheck = newBox(options, "RConnCKB");
    place(_ConnectionCheck, 2, 2, ZULDlgGridAttachAll);
    if (!(_OfferedKinds & Connection))
      _ConnectionCheck->SetVisibility(ZULDlgHide);
  }

  // A workspace shows every status: there is nothing to choose.
  if (!_IsWorkspace) {
    place(new ZULDlgSeparator(this, ZULString("SeparATOR")), 3, 0, ZULDlgGridAttachAll);
    _ModifiedCheck = newBox(this, "ModifCKB");
    place(_ModifiedCheck, 4, 0, ZULDlgGridAttachAll);
    if (level < FirstLevelWithoutDeleted) {
      _DeletedCheck = newBox(this, "DeletCKB");
      place(_DeletedCheck, 5, 0, ZULDlgGridAttachAll);
    }
    _ExcludedCheck = newBox(this, "ExcludCKB");
    place(_ExcludedCheck, 6, 0, ZULDlgGridAttachAll);
  }

  AddAnalyseNotificationCB(this, GetOKNotification(),
                           static_cast<ZULCommandMethod>(&ZULPLMListFrameFilterDlg::OnFilterOK),
                           const_cast<char *>(GetOKNotification()));
  auto cancel = static_cast<ZULCommandMethod>(&ZULPLMListFrameFilterDlg::OnFilterCancel);
  AddAnalyseNotificationCB(this, GetCancelNotification(), cancel,
                           const_cast<char *>(GetCancelNotification()));
  AddAnalyseNotificationCB(this, GetCloseNotification(), cancel,
                           const_cast<char *>(GetCloseNotification()));

  RestoreFilterState();
}

// The controls are children of the dialog and the repository belongs to
// the settings layer: both are only forgotten.
ZULPLMListFrameFilterDlg::~ZULPLMListFrameFilterDlg() {
  _Repository = nullptr;
  _ProductFrame = _RepresentationFrame = _PortConnectionFrame = nullptr;
  _ProductReferenceCheck = _RepresentationReferenceCheck = _ProductInstanceCheck = nullptr;
  _RepresentationInstanceCheck = _PortCheck = _ConnectionCheck = nullptr;
  _ModifiedCheck = _DeletedCheck = _ExcludedCheck = nullptr;
}

const char *ZULPLMListFrameFilterDlg::GetResourceFilename(int level) const {
  return level <= 0 ? "ZULPLMListFrameFilterDlg" : ZULDlgDialog::GetResourceFilename(level - 1);
}

// The settings layer may forget every repository (Reset) while a panel is
// open, and the one opened before is then gone. The settings' revision moves
// on every Reset: until it does, the repository opened is the one they hold.
// The revision is read before the look-up, so that a Reset in between makes
// the next use look again.
void ZULPLMListFrameFilterDlg::_OpenRepository() {
  _OpenedAtRevision = ZULSysPreferenceRepository::Revision();
  _Repository =
      ZULSysPreferenceRepository::GetPreferenceRepository(_RepositoryName.CastToCharPtr());
}

ZULSysPreferenceRepository *ZULPLMListFrameFilterDlg::_CurrentRepository() const {
  return ZULSysPreferenceRepository::Revision() == _OpenedAtRevision
             ? _Repository
             : ZULSysPreferenceRepository::GetPreferenceRepository(_RepositoryName.CastToCharPtr());
}

int ZULPLMListFrameFilterDlg::ReadStoredMask() const {
  const ZULSysPreferenceRepository *repository = _CurrentRepository();
  if (!repository)
    return 0;
  ZULString text;
  if (repository->ReadPreference(_PreferenceKey.CastToCharPtr(), &text) != 0)
    return 0;
  const int mask = parseMask(text.Str());
  return mask < 0 ? 0 : mask;
}

void ZULPLMListFrameFilterDlg::RestoreFilterState() {
  const int mask = ReadStoredMask();
  const struct {
    int Bit;
    ZULDlgCheckButton *Box;
  } boxes[] = {{ProductReference, _ProductReferenceCheck},
               {ProductInstance, _ProductInstanceCheck},
               {RepresentationReference, _RepresentationReferenceCheck},
               {RepresentationInstance, _RepresentationInstanceCheck},
               {Port, _PortCheck},
               {Connection, _ConnectionCheck},
               {Modified, _ModifiedCheck},
               {Deleted, _DeletedCheck},
               {Excluded, _ExcludedCheck}};
  for (const auto &b : boxes)
    if ((mask & b.Bit) && b.Box)
      b.Box->SetState(ZULDlgCheck, 0);
}

int ZULPLMListFrameFilterDlg::ComputeMask() const {
  const struct {
    int Bit;
    const ZULDlgCheckButton *Box;
  } kinds[] = {{ProductReference, _ProductReferenceCheck},
               {ProductInstance, _ProductInstanceCheck},
               {RepresentationReference, _RepresentationReferenceCheck},
               {RepresentationInstance, _RepresentationInstanceCheck},
               {Port, _PortCheck},
               {Connection, _ConnectionCheck}};
  int mask = 0;
  // A kind the dialog does not offer is never hidden by it.
  for (const auto &k : kinds)
    if (checked(k.Box) || !(_OfferedKinds & k.Bit))
      mask |= k.Bit;
  if (checked(_ModifiedCheck) || _IsWorkspace)
    mask |= Modified;
  if (checked(_DeletedCheck) || _IsWorkspace || !_DeletedCheck)
    mask |= Deleted;
  if (checked(_ExcludedCheck) || _IsWorkspace)
    mask |= Excluded;
  return mask;
}

void ZULPLMListFrameFilterDlg::OnFilterOK(ZULCommand *sender, ZULNotification *notification,
                                          void *data) {
  if (ZULSysPreferenceRepository::Revision() != _OpenedAtRevision)
    _OpenRepository();
  if (_Repository) {
    const int mask = ComputeMask();
    // A failed save is reported by the settings layer and leaves the file
    // as it was; the list is refilled all the same.
    if (_Repository->WritePreference(_PreferenceKey.CastToCharPtr(), &mask, 1) == 0)
      _Repository->SaveRepository();
  }
  OnFilterCancel(sender, notification, data);
}

void ZULPLMListFrameFilterDlg::OnFilterCancel(ZULCommand *, ZULNotification *notification,
                                              void *data) {
  SetVisibility(ZULDlgHide);
  SendToFather(static_cast<const char *>(data), notification);
}
