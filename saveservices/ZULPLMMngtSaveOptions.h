#pragma once
/// \file
/// The host's save options, switched on and off by name. Options named in
/// the environment variable "ZUL_SAVE_OPTIONS" (comma-separated) are on at
/// start; the host and tests switch them with SetActive.

class ZULPLMMngtSaveOptions {
public:
  /// Non-zero when `option` is on. A null option is off.
  static unsigned char IsActive(const char *option, int context = 0);
  static void SetActive(const char *option, bool active);
  /// Switches every option off and forgets the environment's.
  static void Reset();
};
