#include "ZULCommand.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULCommand, ZULEventSubscriber, "ZULNull", "System")

ZULCommand::ZULCommand(ZULCommand *father, const ZULString &name) : _Father(father), _Name(name) {
  if (_Father)
    _Father->_Children.push_back(this);
}

ZULCommand::~ZULCommand() {
  // While the children are still there: a subscriber that holds on to one
  // of them learns of it before that child is gone too.
  DispatchCallbacks(ZULCommandDestroyedEvent, nullptr);
  // Children first: they may still reach their father while they go.
  while (!_Children.empty()) {
    ZULCommand *child = _Children.back();
    _Children.pop_back();
    child->_Father = nullptr;
    child->Release();
  }
  if (_Father)
    _Father->Detach(this);
}

void ZULCommand::Detach(ZULCommand *child) {
  _Children.erase(std::remove(_Children.begin(), _Children.end(), child), _Children.end());
}

ZULCommand *ZULCommand::FindChild(const ZULString &name) const {
  for (ZULCommand *c : _Children) {
    if (c->_Name == name)
      return c;
    if (ZULCommand *deeper = c->FindChild(name))
      return deeper;
  }
  return nullptr;
}

ZULCallback ZULCommand::AddAnalyseNotificationCB(ZULCommand *sender, const char *notification,
                                                 ZULCommandMethod method, void *data) {
  if (!sender || !notification || !method)
    return 0;
  return sender->EnsureCallbackManager()->Add(notification, this, nullptr, method, data);
}

int ZULCommand::SendNotification(const char *notification, ZULNotification *object) {
  return DispatchCallbacks(notification, object);
}
