#include "ZULHostSaveCommand.h"

#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULListView.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"
#include "ZULSysPreferenceRepository.h"

#include <string>

namespace {

/// What changed among the children of an object.
struct ChildChanges {
  bool New = false, Modified = false, Deleted = false, Excluded = false;
  bool Any() const { return New || Modified || Deleted || Excluded; }
};

ChildChanges childChanges(ZULIPLMListFrameObject *object) {
  ChildChanges c;
  const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
  for (int i = 1; children && i <= children->Size(); ++i) {
    ZULIPLMListFrameObject *child = (*children)[i];
    if (!child)
      continue;
    c.New |= child->IsNew(0) != 0;
    c.Modified |= child->GetModificationStatus(0) != 0;
    c.Deleted |= child->IsDeleted(0) != 0;
    c.Excluded |= child->GetExclusionStatus(0, 0) != 0;
  }
  return c;
}

/// The status icon of a new object, by what changed under it.
const ZULString &newIcon(const ChildChanges &c) {
  if (c.Excluded)
    return c.Modified ? ZULPLMIconNewWithExcludedModifiedChild : ZULPLMIconNewWithExcludedChild;
  if (c.Modified || c.Deleted)
    return ZULPLMIconNewWithModifiedChild;
  return ZULPLMIconNew;
}

const ZULString &modifiedIcon(const ChildChanges &c) {
  if (c.Excluded) {
    if (c.Deleted)
      return c.New ? ZULPLMIconModifiedWithExcludedDeletedNewChild
                   : ZULPLMIconModifiedWithExcludedDeletedChild;
    return c.New ? ZULPLMIconModifiedWithExcludedNewChild : ZULPLMIconModifiedWithExcludedChild;
  }
  if (c.New && c.Deleted)
    return ZULPLMIconModifiedWithNewDeletedChild;
  if (c.New)
    return ZULPLMIconModifiedWithNewChild;
  if (c.Deleted)
    return ZULPLMIconModifiedWithDeletedChild;
  return ZULPLMIconModified;
}

const ZULString &unchangedIcon(const ChildChanges &c) {
  if (c.Excluded) {
    if (c.Modified && c.Deleted)
      return ZULPLMIconUnchangedWithModifiedExcludedDeletedChild;
    if (c.Deleted)
      return ZULPLMIconUnchangedWithDeletedExcludedChild;
    if (c.Modified)
      return ZULPLMIconUnchangedWithModifiedExcludedChild;
  }
  if (c.New && c.Modified && c.Deleted)
    return ZULPLMIconUnchangedWithNewModifiedDeletedChild;
  if (c.Modified && c.Deleted)
    return ZULPLMIconUnchangedWithModifiedDeletedChild;
  if (c.New && c.Deleted)
    return ZULPLMIconUnchangedWithNewDeletedChild;
  if (c.New && c.Modified)
    return ZULPLMIconUnchangedWithNewModifiedChild;
  if (c.Deleted)
    return ZULPLMIconUnchangedWithDeletedChild;
  if (c.Modified)
    return ZULPLMIconUnchangedWithModifiedChild;
  if (c.New)
    return ZULPLMIconUnchangedWithNewChild;
  return ZULPLMIconUnchanged;
}

ZULUnicodeString textOf(const ZULUnicodeString *text) { return text ? *text : ZULUnicodeString(); }

} // namespace

ZULHostSaveCommand::ZULHostSaveCommand(ZULDialog *parent, ZULHostSaveScope &scope, int level)
    : ZULPLMListFrm(parent, ZULString("HostSaveCommand"),
                    const_cast<ZULListPtrZULIPLMListFrameObject *>(&scope.Objects()),
                    &scope.Table(), level) {}

void ZULHostSaveCommand::BuildListView(int width, int height) {
  ZULDialog *listFrame = nullptr;
  CreateListFrame(this, listFrame, width, height, ZULPLMListFrmCatalog);
}

ZULListView *ZULHostSaveCommand::GetView() const {
  // The frame's view class is the module's own; a host finds the view in the
  // widget tree, by the name the frame gives it, as the platform's list view.
  return dynamic_cast<ZULListView *>(FindChild(ZULString("PropagateTableView")));
}

void ZULHostSaveCommand::OnTileSelectionChanged() {
  UpdateSelectRowsList();
  const int buttonsOnly = 1;
  UpdateCommandAndContextualMenuAvailability(buttonsOnly);
}

void ZULHostSaveCommand::GetPreferenceKey(int which, ZULString &repository, ZULString &key) {
  static const char *const keys[] = {"FilterMask", "Columns", "WidthColumn"};
  if (which < 0 || which > 2)
    return;
  repository = PreferenceRepository;
  key = keys[which];
}

void ZULHostSaveCommand::DefineColumns(const char *repository, const char *key,
                                       ZULRawCollint &visible, ZULRawCollint &extra,
                                       ZULUnicodeString *titles) {
  // A stored column list is taken when every field is a column index; a
  // damaged one is ignored rather than showing a half list. A column named
  // again is shown once, at its first place.
  ZULString stored;
  if (ZULSysPreferenceRepository *r = ZULSysPreferenceRepository::GetPreferenceRepository(repository))
    r->ReadPreference(key, &stored);
  std::vector<int> columns;
  bool named[ZULPLMColumnCount] = {};
  size_t fields = 0;
  const std::string &text = stored.Str();
  for (size_t start = 0; !text.empty() && start <= text.size();) {
    size_t amp = text.find('&', start);
    std::string field = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    bool digits = !field.empty() && field.size() <= 2 &&
                  field.find_first_not_of("0123456789") == std::string::npos;
    int x = digits ? std::stoi(field) : -1;
    if (x < 0 || x >= ZULPLMColumnCount || fields++ >= ZULPLMColumnCount) {
      columns.clear();
      break;
    }
    if (!named[x])
      columns.push_back(x);
    named[x] = true;
    if (amp == std::string::npos)
      break;
    start = amp + 1;
  }
  if (columns.empty())
    for (int x = 0; x < ZULPLMColumnCount; ++x)
      columns.push_back(x);

  for (size_t p = 0; p < columns.size(); ++p) {
    visible.Append(columns[p]);
    const ZULString &id = ZULPLMColumnId(columns[p]);
    titles[p] = ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, id.CastToCharPtr(), nullptr, 0,
                                            ZULUnicodeString(id));
  }
  // The tile view lists these below its tiles' main columns.
  extra.Append(ZULPLMColumnIndex(ZULPLMColumnCollabSpace));
  extra.Append(ZULPLMColumnIndex(ZULPLMColumnComment));
}

void ZULHostSaveCommand::GetFilterMasks(int &filterA, int &filterB) {
  int mask = ZULHostFilterAll;
  ZULString repository, key;
  GetPreferenceKey(0, repository, key);
  if (ZULSysPreferenceRepository *r =
          ZULSysPreferenceRepository::GetPreferenceRepository(repository.CastToCharPtr()))
    r->ReadPreference(key.CastToCharPtr(), &mask, 1);
  filterA = mask;
  filterB = ZULHostFilterAll;
}

ZULHostSaveCommand::RowIcons ZULHostSaveCommand::IconsOf(ZULIPLMListFrameObject *object) {
  RowIcons icons;
  const ChildChanges changes = childChanges(object);
  if (object->IsDeleted(0))
    icons.Severity = ZULPLMIconDeleted;
  else if (object->IsNew(0))
    icons.Severity = newIcon(changes);
  else if (object->GetModificationStatus(0))
    icons.Severity = modifiedIcon(changes);
  else
    icons.Severity = unchangedIcon(changes);

  const int exclusion = object->GetExclusionStatus(0, 0);
  if (exclusion == 1)
    icons.Modification = ZULPLMIconExcludedRoot;
  else if (exclusion == 2)
    icons.Modification = ZULPLMIconAutoExcludedObj;
  else if (object->GetModificationStatus(0) || object->IsNew(0))
    icons.Modification = ZULPLMIconModifyObj;

  auto *hostObject = dynamic_cast<ZULHostScopeObject *>(object);
  ZULHostLockOwner owner = hostObject ? hostObject->LockOwner() : ZULHostLockOwner::None;
  icons.Lock = owner == ZULHostLockOwner::Me      ? ZULPLMIconLockedByMe
               : owner == ZULHostLockOwner::Other ? ZULPLMIconLockedByOther
                                                  : ZULPLMIconNoLock;

  if (object->IsSavedAsNew() || object->IsSavedAsNewBranch())
    icons.Version = ZULPLMIconPLMCopy;
  else if (object->IsNewVersion())
    icons.Version = ZULPLMIconPLMEvolution;
  if (object->IsNewVersion() && object->GetMinorVersion())
    icons.MinorVersion = ZULPLMIconEvolution;
  return icons;
}

void ZULHostSaveCommand::AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object,
                                const int &, ZULListValZULBaseUnknown_var &tiles,
                                const unsigned char &child) {
  if (!object)
    return;
  const RowIcons icons = IconsOf(object);
  auto *hostObject = dynamic_cast<ZULHostScopeObject *>(object);
  const ZULUnicodeString comment = hostObject ? hostObject->Comment() : ZULUnicodeString();
  const ZULUnicodeString lock = textOf(object->GetLockText());
  const ZULUnicodeString space = textOf(object->GetCollabSpace());

  if (_TreeViewFrame) {
    auto *tile = new ZULPLMUIListObject(object);
    tile->SetNumber(label);
    tile->SetSeverityIcon(icons.Severity);
    tile->SetModifIcon(icons.Modification);
    tile->SetLockInfo(lock, icons.Lock);
    tile->SetVersionIcon(icons.Version);
    tile->SetMinorVersionIcon(icons.MinorVersion);
    tile->SetCollaborativeSpace(space);
    if (!comment.empty())
      tile->SetComment(comment);
    if (child)
      tile->SetTab();
    tiles.Append(ZULBaseUnknown_var(tile));
    tile->Release();
    return;
  }
  if (_ViewModel)
    _ViewModel->AddObjectToSave(object, label, icons.Severity, icons.Modification, lock,
                                icons.Lock, icons.Version, icons.MinorVersion, space, comment,
                                child);
}
