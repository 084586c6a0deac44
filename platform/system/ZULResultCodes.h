#pragma once
/// \file
/// Result codes of operations that can fail.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

constexpr long S_OK = 0;
constexpr long E_FAIL = static_cast<long>(0x80004005);
constexpr long E_NOINTERFACE = static_cast<long>(0x80004002);
