/*
 * Delivers named events from publishers to member functions of their subscribers. A publisher's
 * manager, made on the first registration, holds the entries, while each subscriber lists the
 * managers that hold entries of its own. Adding and removing keep these two sides in step, so
 * whichever object is destroyed first can take itself out of the other. Dispatch picks the entries
 * of one event in registration order and calls the kind of method each one carries.
 */
#include "ZULEventSubscriber.h"

#include "ZULCommand.h"
#include "ZULNotification.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULNotification, ZULBaseUnknown, "ZULNull", "System")
ZUL_IMPLEMENT_CLASS(ZULEventSubscriber, ZULBaseUnknown, "ZULNull", "System")

ZULEventSubscriber::ZULEventSubscriber() = default;

ZULEventSubscriber::~ZULEventSubscriber() {
  // Publishers must not call back into a dead subscriber.
  std::vector<ZULCallbackManager *> managers = _SubscribedTo;
  // Walks a copy because RemoveIf ends in Forget, which erases from _SubscribedTo and would
  // invalidate a loop over the member itself.
  for (ZULCallbackManager *m : managers)
    m->RemoveIf(this, nullptr);
  _SubscribedTo.clear();
  // The manager's destructor takes it off the lists of its remaining subscribers, which would
  // otherwise keep a dangling pointer to it.
  _Manager.reset();
}

ZULCallbackManager *ZULEventSubscriber::EnsureCallbackManager() {
  if (!_Manager)
    _Manager = std::make_unique<ZULCallbackManager>(this);
  return _Manager.get();
}

ZULCallback ZULEventSubscriber::AddCallback(ZULEventSubscriber *publisher, ZULCallbackInfo event,
                                            ZULSubscriberMethod method, void *data) {
  if (!publisher || !event || !method)
    return 0;
  return publisher->EnsureCallbackManager()->Add(event, this, method, nullptr, data);
}

// Entries are matched by number alone, and each manager counts from 1, so a number means something
// only together with the publisher that issued it.
void ZULEventSubscriber::RemoveCallback(ZULEventSubscriber *publisher, ZULCallback number) {
  if (publisher && publisher->_Manager)
    publisher->_Manager->Remove(number);
}

void ZULEventSubscriber::RemoveCallbacksOn(ZULEventSubscriber *publisher, ZULCallbackInfo event) {
  if (publisher && publisher->_Manager)
    publisher->_Manager->RemoveIf(this, event);
}

void ZULEventSubscriber::RemoveSubscriberCallbacks(ZULEventSubscriber *subscriber) {
  if (_Manager && subscriber)
    _Manager->RemoveIf(subscriber, nullptr);
}

ZULCallbackManager *ZULEventSubscriber::GetCallbackManager() { return _Manager.get(); }

// These base versions register nothing and answer 0, the "no callback" number; the two
// RemoveSubscriptionsOn overloads below do work, by removing ordinary callbacks.
ZULCallback ZULEventSubscriber::AddSubscription(ZULEventSubscriber *, ZULCallbackInfo) { return 0; }
ZULCallback ZULEventSubscriber::AddSubscription(ZULEventSubscriber *, const ZULIID &) { return 0; }
void ZULEventSubscriber::RemoveSubscriptionsOn(ZULEventSubscriber *publisher) {
  RemoveCallbacksOn(publisher, nullptr);
}
void ZULEventSubscriber::RemoveSubscriptionsOn(ZULEventSubscriber *publisher,
                                               ZULCallbackInfo event) {
  RemoveCallbacksOn(publisher, event);
}
void ZULEventSubscriber::RemoveInterfaceSubscriptions(ZULEventSubscriber *) {}
void ZULEventSubscriber::RemoveInterfaceSubscriptions(ZULEventSubscriber *, const ZULIID &) {}

int ZULEventSubscriber::DispatchCallbacks(ZULCallbackInfo event, ZULNotification *notification) {
  return _Manager ? _Manager->Dispatch(event, notification) : 0;
}

ZULCallbackManager::~ZULCallbackManager() { RemoveAllCallbacks(); }

ZULCallback ZULCallbackManager::Add(const char *event, ZULEventSubscriber *subscriber,
                                    ZULSubscriberMethod sm, ZULCommandMethod cm, void *data) {
  if (!event || !subscriber)
    return 0;
  // Numbers only go up and are not reused after a removal; Dispatch relies on this to tell a
  // removed entry from a later one.
  ZULCallback number = _Next++;
  _Entries.push_back(Entry{number, event, subscriber, sm, cm, data});
  // A manager appears at most once in a subscriber's list, however many entries it holds for that
  // subscriber.
  auto &links = subscriber->_SubscribedTo;
  if (std::find(links.begin(), links.end(), this) == links.end())
    links.push_back(this);
  return number;
}

// Drops the back link only with the subscriber's last entry: with callbacks 1 and 2 here, removing
// 1 keeps the link and removing 2 erases it. Call it after the entries have been erased.
void ZULCallbackManager::Forget(ZULEventSubscriber *subscriber) {
  bool still = std::any_of(_Entries.begin(), _Entries.end(),
                           [&](const Entry &e) { return e.Subscriber == subscriber; });
  if (!still) {
    auto &links = subscriber->_SubscribedTo;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
  }
}

void ZULCallbackManager::Remove(ZULCallback number) {
  auto it = std::find_if(_Entries.begin(), _Entries.end(),
                         [&](const Entry &e) { return e.Number == number; });
  if (it == _Entries.end())
    return;
  // Read before the erase, which invalidates the iterator.
  ZULEventSubscriber *s = it->Subscriber;
  _Entries.erase(it);
  Forget(s);
}

void ZULCallbackManager::RemoveIf(ZULEventSubscriber *subscriber, const char *event) {
  size_t before = _Entries.size();
  _Entries.erase(std::remove_if(_Entries.begin(), _Entries.end(),
                                [&](const Entry &e) {
                                  // A null event matches every entry of the subscriber; otherwise
                                  // names are compared by content, as Event is a std::string.
                                  return e.Subscriber == subscriber &&
                                         (!event || e.Event == event);
                                }),
                 _Entries.end());
  if (_Entries.size() != before) {
    Forget(subscriber);
  }
}

void ZULCallbackManager::RemoveAllCallbacks() {
  std::vector<Entry> old;
  // Empties the manager first, then unlinks each subscriber directly; a second entry of the same
  // subscriber finds nothing left to erase.
  old.swap(_Entries);
  for (const Entry &e : old) {
    auto &links = e.Subscriber->_SubscribedTo;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
  }
}

int ZULCallbackManager::Count(const char *event) const {
  return static_cast<int>(std::count_if(_Entries.begin(), _Entries.end(), [&](const Entry &e) {
    return event && e.Event == event;
  }));
}

int ZULCallbackManager::Dispatch(const char *event, ZULNotification *notification) {
  if (!event)
    return 0;
  // Callbacks may add or remove callbacks: run over a snapshot, skipping
  // those removed meanwhile.
  std::vector<Entry> snapshot;
  for (const Entry &e : _Entries)
    if (e.Event == event)
      snapshot.push_back(e);
  int ran = 0;
  for (const Entry &e : snapshot) {
    // Looked up again before each call, since an earlier callback may have changed the entries. If
    // callback 1 removes 3 and adds 4 for the same event, 1 and 2 run, 3 is skipped, 4 waits for
    // the next dispatch, and the result is 2.
    bool alive = std::any_of(_Entries.begin(), _Entries.end(),
                             [&](const Entry &x) { return x.Number == e.Number; });
    if (!alive)
      continue;
    ++ran;
    // The sender travels as a void pointer made from a ZULEventSubscriber pointer, so a receiver
    // must cast it back to that type before any other.
    if (e.SubscriberMethod) {
      (e.Subscriber->*e.SubscriberMethod)(event, _Publisher, notification, e.Data, e.Number);
    } else if (e.CommandMethod) {
      // A ZULCommandMethod can only be called on a ZULCommand, while the entry stores the base
      // type.
      auto *target = dynamic_cast<ZULCommand *>(e.Subscriber);
      if (target)
        (target->*e.CommandMethod)(dynamic_cast<ZULCommand *>(_Publisher), notification, e.Data);
    }
  }
  return ran;
}
