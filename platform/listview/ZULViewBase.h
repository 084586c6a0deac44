#pragma once
/// \file
/// Base of the toolkit's views: a command in the tree that shows a model
/// through a controller.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULCommand.h"
#include "ZULIViewController.h"
#include "ZULIViewModel.h"

#include <vector>

class ZULBasicViewController;

class ZULViewBase : public ZULCommand {
  ZUL_DECLARE_CLASS
public:
  ZULViewBase(ZULCommand *parent, const ZULString &name, int style = 0);
  ~ZULViewBase() override;

  /// The view shows `model` (null: nothing) and follows its updates.
  void SetModel(const ZULIViewModel_var &model);
  ZULIViewModel_var GetModel() const { return _Model; }
  void SetController(const ZULIViewController_var &controller);
  ZULIViewController_var GetController() const { return _Controller; }
  int GetStyle() const { return _Style; }

  /// Reads the model again.
  void Update();
  /// Number of times the view was brought up to date (Update, or the
  /// model's update event), for tests.
  int GetRefreshCount() const { return _RefreshCount; }

protected:
  /// Called at the end of every SetModel, once the new model is in place,
  /// so that a view can keep what it asks the model through.
  virtual void OnModelChanged() {}

private:
  friend class ZULBasicViewController;
  /// Controllers built on this view, told when the view goes.
  std::vector<ZULBasicViewController *> _Controllers;
  void OnModelUpdate(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback);
  ZULIViewModel_var _Model;
  ZULIViewController_var _Controller;
  ZULEventSubscriber *_ModelImpl = nullptr;
  int _Style;
  int _RefreshCount = 0;
};
