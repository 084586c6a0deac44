#pragma once
/// \file
/// The save scope that the reference host shows when it is given no file: a
/// small bike assembly with every kind of object and every status a row can
/// show.

/// The sample scope as a JSON text in the scope file format (see the README);
/// it loads without fault. Static storage: never freed.
const char *ZULHostSampleScopeJson();
