#pragma once
/// \file
/// Result codes of operations that can fail.

constexpr long S_OK = 0;
constexpr long E_FAIL = static_cast<long>(0x80004005);
constexpr long E_NOINTERFACE = static_cast<long>(0x80004002);
