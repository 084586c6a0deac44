#pragma once
/// \file
/// Components that publish events and subscribe to them.
///
/// A subscriber registers a member callback on a publisher under an event
/// name (AddCallback). The callback is a pointer to a member function, so a
/// virtual one is resolved at the moment of the event: a derived class's
/// override is the one that runs. A subscriber that is destroyed leaves no
/// callback behind, and neither does a publisher.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"

#include <memory>
#include <string>
#include <vector>

class ZULEventSubscriber;
class ZULNotification;
class ZULCommand;
class ZULCallbackManager;

using ZULCallbackInfo = const char *; ///< the event name
using ZULCallback = int;              ///< callback number, 0 for none

/// A subscriber callback: (event name, sender, notification, data, number).
using ZULSubscriberMethod = void (ZULEventSubscriber::*)(ZULCallbackInfo event, void *sender,
                                                         ZULNotification *notification,
                                                         void *data, ZULCallback number);

/// An analyse-notification callback of a command: (sender, notification, data).
using ZULCommandMethod = void (ZULCommand::*)(ZULCommand *sender, ZULNotification *notification,
                                              void *data);

class ZULEventSubscriber : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  ZULEventSubscriber();
  ~ZULEventSubscriber() override;

  /// Registers `method` of this subscriber on `publisher` for `event`.
  /// Returns the callback number (> 0), or 0 when publisher or event is null.
  virtual ZULCallback AddCallback(ZULEventSubscriber *publisher, ZULCallbackInfo event,
                                  ZULSubscriberMethod method, void *data);
  /// Removes one callback of this subscriber from `publisher`.
  virtual void RemoveCallback(ZULEventSubscriber *publisher, ZULCallback number);
  /// Removes every callback of this subscriber on `publisher` (for `event`
  /// only when it is not null).
  virtual void RemoveCallbacksOn(ZULEventSubscriber *publisher, ZULCallbackInfo event);
  /// Removes, from this publisher, every callback of `subscriber`.
  virtual void RemoveSubscriberCallbacks(ZULEventSubscriber *subscriber);
  /// This publisher's callback manager, or null while nobody subscribed.
  virtual ZULCallbackManager *GetCallbackManager();
  virtual ZULCallback AddSubscription(ZULEventSubscriber *publisher, ZULCallbackInfo event);
  virtual ZULCallback AddSubscription(ZULEventSubscriber *publisher, const ZULIID &iid);
  virtual void RemoveSubscriptionsOn(ZULEventSubscriber *publisher);
  virtual void RemoveSubscriptionsOn(ZULEventSubscriber *publisher, ZULCallbackInfo event);
  virtual void RemoveInterfaceSubscriptions(ZULEventSubscriber *publisher);
  virtual void RemoveInterfaceSubscriptions(ZULEventSubscriber *publisher, const ZULIID &iid);

  /// Calls, in registration order, every callback registered on this
  /// publisher for `event`. Returns how many ran.
  int DispatchCallbacks(ZULCallbackInfo event, ZULNotification *notification);

protected:
  /// Creates the callback manager on first need.
  ZULCallbackManager *EnsureCallbackManager();

private:
  friend class ZULCallbackManager;
  std::unique_ptr<ZULCallbackManager> _Manager;
  /// Managers that hold callbacks of this subscriber (to clean up after it).
  std::vector<ZULCallbackManager *> _SubscribedTo;
};

/// The callbacks registered on one publisher.
class ZULCallbackManager {
public:
  struct Entry {
    ZULCallback Number;
    std::string Event;
    ZULEventSubscriber *Subscriber;
    ZULSubscriberMethod SubscriberMethod; ///< set for subscriber callbacks
    ZULCommandMethod CommandMethod;       ///< set for analyse-notification callbacks
    void *Data;
  };

  explicit ZULCallbackManager(ZULEventSubscriber *publisher) : _Publisher(publisher) {}
  ~ZULCallbackManager();
  ZULCallbackManager(const ZULCallbackManager &) = delete;
  ZULCallbackManager &operator=(const ZULCallbackManager &) = delete;

  ZULCallback Add(const char *event, ZULEventSubscriber *subscriber, ZULSubscriberMethod sm,
                  ZULCommandMethod cm, void *data);
  void Remove(ZULCallback number);
  void RemoveIf(ZULEventSubscriber *subscriber, const char *event);
  /// Removes every callback; the publisher's destructor and controllers use it.
  void RemoveAllCallbacks();
  int Dispatch(const char *event, ZULNotification *notification);
  int Count() const { return static_cast<int>(_Entries.size()); }
  /// Number of callbacks for `event`.
  int Count(const char *event) const;

private:
  void Forget(ZULEventSubscriber *subscriber);
  ZULEventSubscriber *_Publisher;
  std::vector<Entry> _Entries;
  ZULCallback _Next = 1;
};
