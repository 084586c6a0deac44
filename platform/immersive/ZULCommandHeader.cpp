/*
 * Registers the command header class and keeps the name given at construction.
 */
#include "ZULCommandHeader.h"

ZUL_IMPLEMENT_CLASS(ZULCommandHeader, ZULBaseUnknown, "ZULNull", "Immersive")

ZULCommandHeader::ZULCommandHeader(const ZULString &name) : _Name(name) {}
ZULCommandHeader::~ZULCommandHeader() = default;
