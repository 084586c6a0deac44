#include "ZULHostSaveCommand.h"

#include "ZULDlgCheckButton.h"
#include "ZULDlgDialog.h"
#include "ZULDlgFrame.h"
#include "ZULDlgPushButton.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULListView.h"
#include "ZULListViewController.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULPLMListFrameSelectionRecord.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"
#include "ZULPrefetch.h"
#include "ZULSysPreferenceRepository.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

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

/// The text, or an empty one for none; never a copy: a fill asks for a
/// million of them, and the model and the tiles copy what they keep.
const ZULUnicodeString &textOf(const ZULUnicodeString *text) {
  static const ZULUnicodeString none;
  return text ? *text : none;
}

} // namespace

ZULHostSaveCommand::ZULHostSaveCommand(ZULDialog *parent, ZULHostSaveScope &scope, int level)
    : ZULPLMListFrm(parent, ZULString("HostSaveCommand"),
                    const_cast<ZULListPtrZULIPLMListFrameObject *>(&scope.Objects()),
                    &scope.Table(), level) {}

void ZULHostSaveCommand::Refresh() {
  // The list widget's selection holds the nodes of the fill about to be
  // replaced, which it would let go of only once they are given back: let
  // go first, so that a refill of a million rows makes its nodes in the room
  // of the old ones instead of in new memory beside them.
  if (ZULListView *view = _TreeViewFrame ? nullptr : GetView())
    if (ZULListViewController *controller = view->ListController())
      controller->ClearSelection();
  RefreshVisu(0, 1);
  RestoreSelectedRows();
}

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
  if (ZULSysPreferenceRepository *r =
          ZULSysPreferenceRepository::GetPreferenceRepository(repository))
    r->ReadPreference(key, &stored);
  std::vector<int> columns;
  bool named[ZULPLMColumnCount] = {};
  size_t fields = 0;
  const std::string &text = stored.Str();
  for (size_t start = 0; !text.empty() && start <= text.size();) {
    size_t amp = text.find('&', start);
    std::string field =
        text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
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

namespace {

/// The stored filter mask, or -1 when there is none: absent, not one
/// unsigned decimal integer, or an unreadable repository (reported by the
/// settings layer). Of a number only the bits of this panel's boxes count: a
/// later version with more boxes keeps the user's choices among these.
int storedMask() {
  ZULSysPreferenceRepository *r =
      ZULSysPreferenceRepository::GetPreferenceRepository(ZULHostSaveCommand::PreferenceRepository);
  ZULString text;
  if (!r || r->ReadPreference("FilterMask", &text) != S_OK)
    return -1;
  const std::string &t = text.Str();
  if (t.empty())
    return -1;
  int known = 0;
  for (const char c : t) {
    if (c < '0' || c > '9')
      return -1;
    // The bits up to 0x100 are the value modulo 0x200, whatever its length.
    known = (known * 10 + (c - '0')) % (ZULHostFilterAll + 1);
  }
  return known;
}

/// The filter dialog's box of each mask bit.
constexpr struct {
  const char *Name;
  int Bit;
} FilterBoxes[] = {
    {"PReferenceCKB", ZULHostFilterProductReference},
    {"PInstCKB", ZULHostFilterProductInstance},
    {"RReferenceCKB", ZULHostFilterRepReference},
    {"RInstCKB", ZULHostFilterRepInstance},
    {"RPortCKB", ZULHostFilterPort},
    {"RConnCKB", ZULHostFilterConnection},
    {"ModifCKB", ZULHostFilterModified},
    {"DeletCKB", ZULHostFilterDeleted},
    {"ExcludCKB", ZULHostFilterExcluded},
};

} // namespace

int ZULHostSaveCommand::StoredFilterMask() {
  const int mask = storedMask();
  return mask < 0 ? ZULHostFilterAll : mask;
}

bool ZULHostSaveCommand::HasStoredFilterMask() { return storedMask() >= 0; }

void ZULHostSaveCommand::GetFilterMasks(int &filterA, int &filterB) {
  // A kind whose box the user cannot change is always shown: a stored mask
  // that hid it would leave no way to show it again.
  // Asked once per object with children by the zoom and exclusion rules: the
  // stored mask is read again only when a repository changed since.
  const unsigned long revision = ZULSysPreferenceRepository::Revision();
  if (revision != _StoredMaskRevision) {
    _StoredMask = StoredFilterMask();
    _StoredMaskRevision = revision;
  }
  filterA = _StoredMask | _FixedFilterKinds;
  filterB = ZULHostFilterAll;
}

void ZULHostSaveCommand::BuildToolbar() {
  // Inside the frame: its buttons take their titles from the frame's
  // resource file.
  const int flags = CommandFlags;
  const unsigned char stretch = 1;
  CreateCommandButtonFrame(this, _Toolbar, flags, nullptr, stretch);
  if (_Toolbar)
    _Toolbar->SetGridConstraints(0, 0, 1, 1, ZULDlgGridAttachAll);
  // The dialog reads a missing mask as no box checked, while this panel
  // then shows everything: the boxes say what the list shows.
  // The filter dialog's class stays inside the module: the host knows it
  // as the platform's dialog, in the widget tree.
  ZULCommand *filter = _FilterDlg ? FindChild(ZULString("WEDFilterPanel")) : nullptr;
  if (!filter)
    return;
  const bool everything = !HasStoredFilterMask();
  _FixedFilterKinds = 0;
  for (const auto &b : FilterBoxes) {
    auto *box = dynamic_cast<ZULDlgCheckButton *>(filter->FindChild(ZULString(b.Name)));
    const bool fixed =
        !box || box->GetVisibility() == ZULDlgHide || box->GetSensitivity() == ZULDlgSensitivityOff;
    if (fixed)
      _FixedFilterKinds |= b.Bit;
    // A kind that is always shown has its box checked too.
    if (box && (everything || fixed))
      box->SetState(ZULDlgCheck, 0);
  }
}

bool ZULHostSaveCommand::OpenFilter() {
  if (!_FilterDlg)
    return false;
  OnFilter(nullptr, nullptr, nullptr);
  return true;
}

ZULDlgDialog *ZULHostSaveCommand::GetOpenDialog() const {
  for (ZULCommand *child : GetChildren())
    if (auto *dialog = dynamic_cast<ZULDlgDialog *>(child); dialog && dialog->IsShown())
      return dialog;
  return nullptr;
}

void ZULHostSaveCommand::OnExclude(ZULCommand *, ZULNotification *, void *) {
  if (!_ExcludeDlg) {
    ExcludeSelection();
    return;
  }
  // This command always carries what lies below an excluded root: the
  // propagation box is shown greyed rather than offer a choice it ignores.
  const int noChoice = 0;
  _ExcludeDlg->SetOption(noChoice);
  _ExcludeDlg->SetVisibility(ZULDlgShow);
}

void ZULHostSaveCommand::SubmitExclude(ZULCommand *, ZULNotification *, void *) {
  _LastConfirmed = ExcludeSelection();
}

ZULHostSaveCommand::RowIcons ZULHostSaveCommand::IconsOf(ZULIPLMListFrameObject *object) {
  RowIcons icons;
  const ChildChanges changes = childChanges(object);
  if (object->IsDeleted(0))
    icons.Severity = &ZULPLMIconDeleted;
  else if (object->IsNew(0))
    icons.Severity = &newIcon(changes);
  else if (object->GetModificationStatus(0))
    icons.Severity = &modifiedIcon(changes);
  else
    icons.Severity = &unchangedIcon(changes);

  const int exclusion = object->GetExclusionStatus(0, 0);
  if (exclusion == 1)
    icons.Modification = &ZULPLMIconExcludedRoot;
  else if (exclusion == 2)
    icons.Modification = &ZULPLMIconAutoExcludedObj;
  else if (object->GetModificationStatus(0) || object->IsNew(0))
    icons.Modification = &ZULPLMIconModifyObj;

  auto *hostObject = dynamic_cast<ZULHostScopeObject *>(object);
  ZULHostLockOwner owner = hostObject ? hostObject->LockOwner() : ZULHostLockOwner::None;
  icons.Lock = owner == ZULHostLockOwner::Me      ? &ZULPLMIconLockedByMe
               : owner == ZULHostLockOwner::Other ? &ZULPLMIconLockedByOther
                                                  : &ZULPLMIconNoLock;

  if (object->IsSavedAsNew() || object->IsSavedAsNewBranch())
    icons.Version = &ZULPLMIconPLMCopy;
  else if (object->IsNewVersion())
    icons.Version = &ZULPLMIconPLMEvolution;
  if (object->IsNewVersion() && object->GetMinorVersion())
    icons.MinorVersion = &ZULPLMIconEvolution;
  return icons;
}

void ZULHostSaveCommand::AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object,
                                const int &, ZULListValZULBaseUnknown_var &tiles,
                                const unsigned char &child) {
  if (!object)
    return;
  const RowIcons icons = IconsOf(object);
  auto *hostObject = dynamic_cast<ZULHostScopeObject *>(object);
  const ZULUnicodeString &comment = hostObject ? hostObject->Comment() : textOf(nullptr);
  const ZULUnicodeString &lock = textOf(object->GetLockText());
  const ZULUnicodeString &space = textOf(object->GetCollabSpace());

  if (_TreeViewFrame) {
    auto *tile = new ZULPLMUIListObject(object);
    tile->SetNumber(label);
    tile->SetSeverityIcon(*icons.Severity);
    tile->SetModifIcon(*icons.Modification);
    tile->SetLockInfo(lock, *icons.Lock);
    tile->SetVersionIcon(*icons.Version);
    tile->SetMinorVersionIcon(*icons.MinorVersion);
    tile->SetCollaborativeSpace(space);
    if (!comment.empty())
      tile->SetComment(comment);
    if (child)
      tile->SetTab();
    tiles.Append(ZULBaseUnknown_var(tile));
    tile->Release();
    return;
  }
  if (!_ViewModel)
    return;
  // The texts the scope shares among its objects outlive every row, and
  // stay as they are: a million rows view a few dozen lock texts, spaces
  // and comments instead of each holding a copy.
  const ZULPLMListFrameViewModel::LastingTexts lasting(
      {hostObject ? hostObject->SharedText(ZULHostText::LockText) : nullptr,
       hostObject ? hostObject->SharedText(ZULHostText::CollabSpace) : nullptr,
       hostObject ? hostObject->SharedText(ZULHostText::Comment) : nullptr});
  _ViewModel->AddObjectToSave(object, label, *icons.Severity, *icons.Modification, lock,
                              *icons.Lock, *icons.Version, *icons.MinorVersion, space, comment,
                              child);
}

namespace {

ZULHostScopeObject *hostObject(ZULIPLMListFrameObject *object) {
  // The exclusion walks ask this several times for each object of a million:
  // an object that is its own implementation and answers this class's meta
  // class is one of ours, told without a dynamic_cast. An interface object
  // in front of one answers the same meta class but is not one.
  static const ZULMetaClass *const own = ZULHostScopeObject::MetaObject();
  if (object && object->GetMetaObject() == own && object->GetImpl(0) == object)
    return static_cast<ZULHostScopeObject *>(object);
  return dynamic_cast<ZULHostScopeObject *>(object);
}

/// How far ahead of the object it reads a pass asks for the next ones. A
/// pass over a million objects of a big scope finds none of them in a cache:
/// each object, its list of children and the children lie apart in memory.
constexpr size_t Ahead = 16;

void prefetchObject(const void *object) {
  ZULPrefetch(object);
  ZULPrefetch(static_cast<const char *>(object) + 64);
}

/// Asks for what a walk below objects[k] reads, in the order it reads it:
/// the object itself furthest ahead, then its list of children, the list's
/// entries, and the children nearest. Reading the list's place needs only
/// the object, which was asked for a few steps before.
template <class Object> void prefetchWalk(const std::vector<Object *> &objects, size_t k) {
  const size_t n = objects.size();
  if (k + Ahead < n)
    prefetchObject(objects[k + Ahead]);
  if (k + 3 * Ahead / 4 < n)
    if (const void *list = objects[k + 3 * Ahead / 4]->GetChildren())
      ZULPrefetch(list);
  if (k + Ahead / 2 < n)
    if (const ZULListPtrZULIPLMListFrameObject *list = objects[k + Ahead / 2]->GetChildren())
      if (!list->Items().empty())
        ZULPrefetch(list->Items().data());
  if (k + Ahead / 4 < n)
    if (const ZULListPtrZULIPLMListFrameObject *list = objects[k + Ahead / 4]->GetChildren())
      for (const ZULIPLMListFrameObject *child : list->Items())
        if (child)
          prefetchObject(child);
}

} // namespace

void ZULHostSaveCommand::IndexMarks::Clear(size_t size) {
  if (Stamps.size() < size)
    Stamps.resize(size, 0);
  if (++Now == 0) { // the stamps went round: start them again
    std::fill(Stamps.begin(), Stamps.end(), 0u);
    Now = 1;
  }
}

int ZULHostSaveCommand::_IndexOf(ZULIPLMListFrameObject *object) const {
  return _IndexOf(hostObject(object), object);
}

int ZULHostSaveCommand::_IndexOf(const ZULHostScopeObject *host,
                                 const ZULIPLMListFrameObject *object) const {
  const int index = host ? host->ScopeIndex() : 0;
  return _Liste && index >= 1 && index <= _Liste->Size() && (*_Liste)[index] == object ? index : 0;
}

void ZULHostSaveCommand::_SizeBookkeeping() {
  const size_t size = static_cast<size_t>(_Liste ? _Liste->Size() : 0) + 1;
  if (_ExcludedRoots.size() < size) {
    _ExcludedRoots.resize(size, NotARoot);
    _CarriedOut.resize(size, 0);
  }
}

template <class IsRoot, class Visit>
void ZULHostSaveCommand::_WalkBelow(ZULIPLMListFrameObject *root, IndexMarks &seen, IsRoot isRoot,
                                    Visit visit) {
  _Pending.assign(1, root);
  while (!_Pending.empty()) {
    ZULIPLMListFrameObject *object = _Pending.back();
    _Pending.pop_back();
    const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
    if (!children)
      continue;
    for (ZULIPLMListFrameObject *child : children->Items()) {
      if (!child || isRoot(child))
        continue;
      ZULHostScopeObject *host = hostObject(child);
      const int index = _IndexOf(host, child);
      if (index == 0 || !seen.Insert(index))
        continue;
      visit(host, index);
      _Pending.push_back(child);
    }
  }
}

ZULHostSaveCommand::ScopeChange ZULHostSaveCommand::ExcludeSelection() {
  const bool apply = true;
  return _Exclude(apply);
}

ZULHostSaveCommand::ScopeChange ZULHostSaveCommand::PreviewExclusion() {
  const bool previewOnly = false;
  return _Exclude(previewOnly);
}

ZULHostSaveCommand::ScopeChange ZULHostSaveCommand::_Exclude(bool apply) {
  ScopeChange change;
  _SizeBookkeeping();
  _Seen.Clear(_ExcludedRoots.size());
  // Every object of the request that may be excluded is a root, whatever
  // its place in the request: the roots are all known before any walk, so
  // that a walk below one never carries another, nor names one twice. Each
  // is told while the request is built, the object still at hand; its
  // status changes only once the request is complete, since the request
  // judges each object by what lies below it.
  struct Roots : ExclusionRequestSink {
    ZULHostSaveCommand &Command;
    ScopeChange &Change;
    const bool Apply;
    Roots(ZULHostSaveCommand &command, ScopeChange &change, bool apply)
        : Command(command), Change(change), Apply(apply) {}
    void Take(ZULIPLMListFrameObject *object, bool currentRoot) override {
      // The request starts with the roots already excluded: they stay as
      // they are.
      if (currentRoot)
        return;
      ZULHostScopeObject *root = hostObject(object);
      const int rootIndex = Command._IndexOf(root, object);
      if (rootIndex == 0)
        return;
      const int status = root->GetExclusionStatus(0, 0);
      if (status == 1 || !root->IsExcludable() || !Command._Seen.Insert(rootIndex))
        return;
      if (Apply) {
        int &before = Command._ExcludedRoots[static_cast<size_t>(rootIndex)];
        if (before == NotARoot)
          before = status;
      }
      Change.Roots.push_back(root);
    }
  } roots(*this, change, apply);
  change.Roots.reserve(static_cast<size_t>(_SelectedRows.Size()));
  const int withCurrentRoots = 1;
  RetrieveSelectedExcluded(withCurrentRoots, roots);
  // A root not made one yet is in _Seen already: a walk passes it by as it
  // passes by one that is.
  const auto anyRoot = [](ZULIPLMListFrameObject *child) {
    return child->GetExclusionStatus(0, 0) == 1;
  };
  for (size_t k = 0; k < change.Roots.size(); ++k) {
    prefetchWalk(change.Roots, k);
    ZULHostScopeObject *root = change.Roots[k];
    if (apply)
      root->SetExclusionStatus(1);
    // What lies below a root is seen once: a preview, which changes no
    // status, meets the same objects as the exclusion itself.
    _WalkBelow(root, _Seen, anyRoot, [&](ZULHostScopeObject *impact, int index) {
      if (impact->GetExclusionStatus(0, 0) != 0)
        return;
      if (apply) {
        impact->SetExclusionStatus(2);
        _CarriedOut[static_cast<size_t>(index)] = 1;
      }
      change.Carried.push_back(impact);
    });
  }
  if (apply && !change.Roots.empty())
    Refresh();
  return change;
}

ZULHostSaveCommand::ScopeChange ZULHostSaveCommand::RestoreSelection() {
  ScopeChange change;
  _SizeBookkeeping();
  _Chosen.Clear(_ExcludedRoots.size());
  // What each chosen root was before this session made it one, read while
  // the root is at hand: the passes below then need its index alone.
  // One entry per root in change.Roots, kept from one restoration to the
  // next so that a million of them need no new memory.
  std::vector<ChosenRoot> &previous = _ChosenRoots;
  previous.clear();
  // The roots are chosen as the request is built, each object still at
  // hand; nothing changes before the request is complete.
  struct Choose : ExclusionRequestSink {
    ZULHostSaveCommand &Command;
    ScopeChange &Change;
    std::vector<ChosenRoot> &Previous;
    Choose(ZULHostSaveCommand &command, ScopeChange &change, std::vector<ChosenRoot> &previous)
        : Command(command), Change(change), Previous(previous) {}
    void Choice(ZULIPLMListFrameObject *object) {
      ZULHostScopeObject *root = hostObject(object);
      const int index = Command._IndexOf(root, object);
      if (index && root->GetExclusionStatus(0, 0) == 1 && Command._Chosen.Insert(index)) {
        Change.Roots.push_back(root);
        Previous.push_back({index, Command._ExcludedRoots[static_cast<size_t>(index)]});
      }
    }
    void Take(ZULIPLMListFrameObject *object, bool) override {
      if (object->GetExclusionStatus(0, 0) == 1) {
        Choice(object);
        return;
      }
      // Restorable through its children: the roots among them are meant.
      if (!(Command.IsObjectExcludableOrRestorable(object) & 2))
        return;
      // Only an excluded root is chosen: the others are not judged at all.
      if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
        for (ZULIPLMListFrameObject *child : children->Items())
          if (child && child->GetExclusionStatus(0, 0) == 1 &&
              Command.IsObjectExcludableOrRestorable(child) & 2)
            Choice(child);
    }
  } choose(*this, change, previous);
  change.Roots.reserve(static_cast<size_t>(_SelectedRows.Size()));
  previous.reserve(static_cast<size_t>(_SelectedRows.Size()));
  const int excludableOrRestorable = 0;
  RetrieveSelectedExcluded(excludableOrRestorable, choose);
  if (change.Roots.empty())
    return change;

  // Each restored root leaves the roots; then what the remaining roots
  // carry is known, and everything else that a restored root carried
  // comes back. The chosen roots leave in the same pass over the scope
  // that finds the remaining ones, each as the pass reaches it: a walk
  // below a remaining root that meets a chosen one not reached yet goes
  // on below it, as it would once that root had left.
  for (const ChosenRoot &root : previous)
    _ExcludedRoots[static_cast<size_t>(root.Index)] = NotARoot;
  _StillCarried.Clear(_ExcludedRoots.size());
  const auto remainingRoot = [this](ZULIPLMListFrameObject *child) {
    return child->GetExclusionStatus(0, 0) == 1 && !_Chosen.Has(_IndexOf(child));
  };
  const std::vector<ZULIPLMListFrameObject *> &all = _Liste->Items();
  for (size_t k = 0; k < all.size(); ++k) {
    if (k + Ahead < all.size() && all[k + Ahead])
      prefetchObject(all[k + Ahead]);
    ZULIPLMListFrameObject *object = all[k];
    if (!object)
      continue;
    if (_Chosen.Has(static_cast<int>(k + 1)))
      hostObject(object)->SetExclusionStatus(0);
    else if (object->GetExclusionStatus(0, 0) == 1)
      _WalkBelow(object, _StillCarried, remainingRoot, [](ZULHostScopeObject *, int) {});
  }

  // The roots of the scope file go first: what lies below one of them is
  // the file's to give back, whichever root the user picked first, and a
  // root of this session met there had the file's root restored with it.
  // Chosen in that order already (roots of one kind only, most often),
  // they are taken as they are.
  const auto fromFile = [](const ChosenRoot &root) { return root.Before == NotARoot; };
  const std::vector<ZULHostScopeObject *> *inOrder = &change.Roots;
  std::vector<ZULHostScopeObject *> reordered;
  if (!std::is_partitioned(previous.begin(), previous.end(), fromFile)) {
    std::vector<ChosenRoot> byKind;
    byKind.reserve(previous.size());
    reordered.reserve(previous.size());
    for (const bool fileRoot : {true, false})
      for (size_t r = 0; r < previous.size(); ++r)
        if (fromFile(previous[r]) == fileRoot) {
          byKind.push_back(previous[r]);
          reordered.push_back(change.Roots[r]);
        }
    previous = std::move(byKind);
    inOrder = &reordered;
  }
  _Seen.Clear(_ExcludedRoots.size());
  const auto anyRoot = [](ZULIPLMListFrameObject *child) {
    return child->GetExclusionStatus(0, 0) == 1;
  };
  auto restore = [&](size_t k, bool underRestoredFileRoot) {
    prefetchWalk(*inOrder, k);
    ZULHostScopeObject *const root = (*inOrder)[k];
    const auto [rootIndex, before] = previous[k];
    unsigned char &carried = _CarriedOut[static_cast<size_t>(rootIndex)];
    // An object excluded as an impact before it was made a root goes back
    // to being an impact while something still implies it.
    if (_StillCarried.Has(rootIndex)) {
      root->SetExclusionStatus(2);
      if (before != 2)
        carried = 1;
    } else if (before == 2 && !carried && !underRestoredFileRoot) {
      root->SetExclusionStatus(2); // as the scope file gave it
    } else {
      carried = 0;
    }
    const bool fileRoot = before == NotARoot;
    _Seen.Insert(rootIndex);
    _WalkBelow(root, _Seen, anyRoot, [&](ZULHostScopeObject *impact, int index) {
      if (impact->GetExclusionStatus(0, 0) != 2 || _StillCarried.Has(index))
        return;
      // Impacts written in the scope file stay unless their own root goes.
      unsigned char &wasCarried = _CarriedOut[static_cast<size_t>(index)];
      if (!std::exchange(wasCarried, 0) && !fileRoot)
        return;
      impact->SetExclusionStatus(0);
      change.Carried.push_back(impact);
    });
  };
  size_t k = 0;
  for (; k < previous.size() && previous[k].Before == NotARoot; ++k)
    restore(k, false);
  // Which of this session's roots the file's roots reached is settled
  // before any of them walks, so that their own order cannot matter either.
  const size_t fileRoots = k;
  std::vector<unsigned char> reached;
  reached.reserve(previous.size() - fileRoots);
  for (size_t r = fileRoots; r < previous.size(); ++r)
    reached.push_back(_Seen.Has(previous[r].Index) ? 1 : 0);
  for (; k < previous.size(); ++k)
    restore(k, reached[k - fileRoots] != 0);
  Refresh();
  return change;
}

// --- Versioning commands. ---

ZULDlgPushButton *ZULHostSaveCommand::_VersioningButton(ZULDlgFrame *frame, const char *name,
                                                        const char *titleKey,
                                                        const char *defaultTitle, const char *icon,
                                                        Callback callback, int column,
                                                        const ZULString &spacer) {
  const unsigned char greyedUntilASelection = 0;
  ZULDlgPushButton *button = NewStandardZULDlgPushButton(
      frame, ZULString(name), ZULString(ZULPLMListFrmCatalog), ZULString(icon), callback, nullptr,
      column, greyedUntilASelection, spacer);
  if (button)
    button->SetTitle(ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, titleKey, nullptr, 0,
                                                 ZULUnicodeString(defaultTitle)));
  return button;
}

ZULDlgPushButton *ZULHostSaveCommand::CreatePromoteCommand(ZULDlgFrame *frame, int column,
                                                           const ZULString &spacer) {
  return _VersioningButton(frame, "IDD_PromoteButton", "IDD_PromoteButton_CM.Title", "Promote",
                           "I_Promote", static_cast<Callback>(&ZULHostSaveCommand::OnMaturity),
                           column, spacer);
}

ZULDlgPushButton *ZULHostSaveCommand::CreateMinorVersionCommand(ZULDlgFrame *frame, int column) {
  return _VersioningButton(frame, "IDD_MinorVersionButton", "IDD_MinorVersionButton_CM.Title",
                           "New minor version", "I_MinorVersion",
                           static_cast<Callback>(&ZULHostSaveCommand::OnMinorVersionIntent), column,
                           ZULString());
}

ZULDlgPushButton *ZULHostSaveCommand::CreateRevisionCommands(ZULDlgFrame *frame, int column,
                                                             const ZULString &spacer,
                                                             ZULDlgPushButton *&second) {
  ZULDlgPushButton *major = _VersioningButton(
      frame, "IDD_MajorVersionButton", "IDD_MajorVersionButton_CM.Title", "New major version",
      "I_MajorVersion", static_cast<Callback>(&ZULHostSaveCommand::OnVersionIntent), column,
      ZULString());
  second = _VersioningButton(
      frame, "IDD_ImmediateRevisionButton", "IDD_ImmediateRevisionButton_CM.Title",
      "ImmediateRevision", "I_RevisionImmediate",
      static_cast<Callback>(&ZULHostSaveCommand::OnImmediateRevisionIntent), column + 1, spacer);
  return major;
}

ZULDlgPushButton *ZULHostSaveCommand::CreateSaveAsNewCommands(int mode, ZULDlgFrame *frame,
                                                              int column, const ZULString &spacer,
                                                              ZULDlgPushButton *&second) {
  if (mode == 0) {
    second = _VersioningButton(
        frame, "IDD_ImmediateSaveAsNewButton", "IDD_ImmediateSaveAsNewButton_CM.Title",
        "ImmediateSaveAsNew", "I_DuplicateImmediate",
        static_cast<Callback>(&ZULHostSaveCommand::OnImmediateSaveAsNewIntent), column + 1, spacer);
    return _VersioningButton(
        frame, "IDD_SaveAsNewButton", "IDD_SaveAsNewButton_CM.Title", "SaveAsNew", "I_WEDPLMCopy",
        static_cast<Callback>(&ZULHostSaveCommand::OnSaveAsNewIntent), column, ZULString());
  }
  second = _VersioningButton(
      frame, "IDD_ImmediateSaveAsNewEvolutionButton",
      "IDD_ImmediateSaveAsNewEvolutionButton_CM.Title", "ImmediateSaveAsNewEvolution",
      "I_EvolutionImmediate",
      static_cast<Callback>(&ZULHostSaveCommand::OnImmediateSaveAsNewBranchIntent), column + 1,
      spacer);
  return _VersioningButton(
      frame, "IDD_SaveAsNewEvolutionButton", "IDD_SaveAsNewEvolutionButton_CM.Title",
      "SaveAsNewEvolution", "I_Evolution",
      static_cast<Callback>(&ZULHostSaveCommand::OnSaveAsNewBranchIntent), column, ZULString());
}

namespace {

/// An object can take an intent while it has none and is in the scope.
bool takesAnIntent(ZULIPLMListFrameObject *object) {
  return !object->IsSavedAsNew() && !object->IsSavedAsNewBranch() && !object->IsNewVersion() &&
         object->GetExclusionStatus(0, 0) == 0;
}

} // namespace

ZULHostScopeObject *ZULHostSaveCommand::_ObjectOfEntry(int entry) const {
  if (!_Liste)
    return nullptr;
  return hostObject(
      ZULPLMListFrameSelectionRecord(_RowObjects, _Liste->Size()).ObjectIn(*_Liste, entry));
}

std::vector<ZULHostScopeObject *> ZULHostSaveCommand::_SelectedObjects() const {
  std::vector<ZULHostScopeObject *> objects;
  std::unordered_set<ZULHostScopeObject *> seen;
  for (int entry : _SelectedRows.Items())
    if (ZULHostScopeObject *object = _ObjectOfEntry(entry))
      if (seen.insert(object).second)
        objects.push_back(object);
  return objects;
}

void ZULHostSaveCommand::_SetIntent(Intent intent) {
  bool changed = false;
  for (ZULHostScopeObject *object : _SelectedObjects()) {
    if (!takesAnIntent(object))
      continue;
    switch (intent) {
    case Intent::SaveAsNew:
      object->SetSavedAsNew(true);
      break;
    case Intent::SaveAsNewBranch:
      object->SetSavedAsNewBranch(true);
      break;
    case Intent::NewMinorVersion:
      // The minor version the object will be saved with.
      if (!object->GetMinorVersion())
        object->SetMinorVersion(ZULUnicodeString("1"));
      [[fallthrough]];
    case Intent::NewVersion:
      object->SetNewVersion(true);
      break;
    }
    changed = true;
  }
  if (changed)
    Refresh();
}

void ZULHostSaveCommand::OnSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::SaveAsNew);
}
void ZULHostSaveCommand::OnImmediateSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::SaveAsNew);
}
void ZULHostSaveCommand::OnSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::SaveAsNewBranch);
}
void ZULHostSaveCommand::OnImmediateSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::SaveAsNewBranch);
}
void ZULHostSaveCommand::OnVersionIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::NewVersion);
}
void ZULHostSaveCommand::OnImmediateRevisionIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::NewVersion);
}
void ZULHostSaveCommand::OnMinorVersionIntent(ZULCommand *, ZULNotification *, void *) {
  _SetIntent(Intent::NewMinorVersion);
}

void ZULHostSaveCommand::ComputeCommandAvailability(unsigned char *availability) {
  ZULPLMListFrm::ComputeCommandAvailability(availability);
  if (!availability)
    return;
  bool any = false;
  for (int entry : _SelectedRows.Items()) {
    ZULHostScopeObject *object = _ObjectOfEntry(entry);
    if (object && takesAnIntent(object)) {
      any = true;
      break;
    }
  }
  if (!any)
    return;
  // Entries: 8 and 17 save as new, 9 and 18 as a new evolution, 2 and 16 a
  // new major version, 7 a new minor version.
  for (int entry : {8, 17, 9, 18})
    availability[entry] = 1;
  if (isNewMajorVersionAvailable())
    availability[2] = availability[16] = 1;
  if (isNewMinorVersionAvailable())
    availability[7] = 1;
}
