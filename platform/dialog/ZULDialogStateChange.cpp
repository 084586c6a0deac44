/*
 * Holds only the class macro for the state-change notification, whose members are inline.
 */
#include "ZULDialogStateChange.h"

ZUL_IMPLEMENT_CLASS(ZULDialogStateChange, ZULNotification, "ZULNull", "Dialog")
