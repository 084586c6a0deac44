/*
 * Ties a command header's lifetime to its starter through one counted reference, which callers
 * borrow uncounted.
 */
#include "ZULCmdStarter.h"

#include "ZULCommandHeader.h"

ZUL_IMPLEMENT_CLASS(ZULCmdStarter, ZULBaseUnknown, "ZULNull", "Immersive")

ZULCmdStarter::ZULCmdStarter(ZULCommandHeader *header) : _Header(header) {
  if (_Header)
    _Header->AddRef();
}

// Gives back the constructor's reference.
ZULCmdStarter::~ZULCmdStarter() { ZULRelease(_Header); }

ZULCommandHeader *ZULCmdStarter::GetHeader(int which) const {
  return which == 0 ? _Header : nullptr;
}
