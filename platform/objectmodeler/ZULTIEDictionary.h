#pragma once
/// \file
/// The dictionary that tells which TIE object supplies an interface for a
/// class. Modules fill it when they are loaded; QueryInterface reads it.
///
/// Thread-safe: the dictionary may be filled and read from any thread; the
/// TIE objects it makes are used on the user-interface thread only.

class ZULBaseUnknown;

/// Makes a TIE for `impl`; the TIE holds one reference on `impl` and is
/// handed out with one reference of its own.
using ZULTIEFactory = ZULBaseUnknown *(*)(ZULBaseUnknown *impl);

class ZULTIEDictionary {
public:
  /// Enters (class, interface) -> factory; a later entry for the same pair
  /// replaces the earlier one.
  static void Register(const char *className, const char *interfaceName, ZULTIEFactory factory);
  /// The factory for exactly this pair, or null.
  static ZULTIEFactory Find(const char *className, const char *interfaceName);
};

/// Registers a TIE factory when the library holding it is loaded.
struct ZULTIERegistration {
  ZULTIERegistration(const char *className, const char *interfaceName, ZULTIEFactory factory) {
    ZULTIEDictionary::Register(className, interfaceName, factory);
  }
};
