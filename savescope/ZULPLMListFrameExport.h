#pragma once
/// \file
/// Marks what the module exports; everything else stays inside it.

#define ZULPLMLISTFRAME_API __attribute__((visibility("default")))
