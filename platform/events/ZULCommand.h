#pragma once
/// \file
/// Commands: the nodes of the command tree. A command may have a father;
/// the father owns its children (it holds their creation reference) and
/// gives them back when it is destroyed. A command destroyed first leaves its
/// father's list of children.
///
/// A command tells its subscribers that it goes (ZULCommandDestroyedEvent),
/// so that one that keeps a pointer to it, or to anything under it, can let
/// go in time.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULEventSubscriber.h"
#include "ZULString.h"

#include <vector>

/// Published by a command as it is destroyed, with no notification, before
/// its children go: they are still there, but the command itself is past
/// its derived classes' destructors. A subscriber compares the sender with
/// what it keeps and forgets it; it calls nothing on the command and must
/// not release it.
inline const char *const ZULCommandDestroyedEvent = "ZULCommandDestroyed";

class ZULCommand : public ZULEventSubscriber {
  ZUL_DECLARE_CLASS
public:
  /// With a father, the father takes the creation reference.
  explicit ZULCommand(ZULCommand *father = nullptr, const ZULString &name = ZULString());
  ~ZULCommand() override;
  ZULCommand(const ZULCommand &) = delete;
  ZULCommand &operator=(const ZULCommand &) = delete;

  ZULCommand *GetFather() const { return _Father; }
  const ZULString &GetName() const { return _Name; }
  /// Children in creation order.
  const std::vector<ZULCommand *> &GetChildren() const { return _Children; }
  /// First descendant (depth first, this command excluded) named `name`.
  ZULCommand *FindChild(const ZULString &name) const;

  /// Registers `method` of this command, run when `sender` sends the
  /// notification named `notification`. Returns the callback number.
  ZULCallback AddAnalyseNotificationCB(ZULCommand *sender, const char *notification,
                                       ZULCommandMethod method, void *data);
  /// Sends a notification by class name to everyone who registered for it on
  /// this command. Returns how many callbacks ran.
  int SendNotification(const char *notification, ZULNotification *object = nullptr);

private:
  void Detach(ZULCommand *child);
  ZULCommand *_Father;
  ZULString _Name;
  std::vector<ZULCommand *> _Children;
};
