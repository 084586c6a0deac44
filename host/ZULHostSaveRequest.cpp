#include "ZULHostSaveRequest.h"

#include "ZULDisplayControls.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULUtf8.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace {

/// The well-formed UTF-8 sequence at the start of `text`; Length 0 when
/// the first byte does not start one.
ZULUtf8Sequence sequenceAt(std::string_view text) {
  ZULUtf8Sequence read =
      ZULDecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()), text.size());
  if (!read.WellFormed)
    read.Length = 0;
  return read;
}

void appendJsonString(std::string &out, std::string_view text) {
  static const char Hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
      ++i;
    } else if (const ZULUtf8Sequence read = sequenceAt(text.substr(i)); read.Length) {
      // The request goes to a terminal without --save-request: a C1 or a
      // bidirectional control raw there would act on it. Escaped, the
      // string reads back the same.
      if (ZULIsDisplayControl(read.CodePoint)) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
          out += Hex[(read.CodePoint >> shift) & 0xF];
      } else {
        out.append(text.substr(i, read.Length));
      }
      i += read.Length;
    } else {
      out += "\\ufffd";
      ++i;
    }
  }
  out += '"';
}

std::string nameOf(ZULHostScopeObject &object) {
  const ZULUnicodeString *name = object.GetName();
  return name ? name->Str() : std::string();
}

} // namespace

const char *ZULHostSaveAction(ZULHostScopeObject &object) {
  if (object.IsDeleted(0))
    return "deleted";
  if (object.IsSavedAsNewBranch())
    return "saved as new branch";
  if (object.IsSavedAsNew())
    return "saved as new";
  if (object.IsNewVersion())
    return "new version";
  if (object.IsNew(0))
    return "new";
  if (object.GetModificationStatus(0) != 0)
    return "modified";
  return nullptr;
}

void ZULHostWriteSaveRequest(ZULHostSaveScope &scope, std::ostream &out) {
  // Two passes over the scope, one per list, so that no list of a million
  // objects is held: the document is written as it is made.
  std::string line;
  for (int pass = 0; pass < 2; ++pass) {
    out << (pass == 0 ? "{\"save\": [" : "],\n\"excluded\": [");
    bool first = true;
    for (int i = 1; i <= scope.Size(); ++i) {
      ZULHostScopeObject &object = *scope.Object(i);
      const bool excluded = object.GetExclusionStatus(0, 0) != 0;
      const char *action = excluded ? nullptr : ZULHostSaveAction(object);
      if (pass == 0 ? action == nullptr : !excluded)
        continue;
      line.assign(first ? "\n" : ",\n");
      first = false;
      line += "{\"id\": ";
      appendJsonString(line, object.Id());
      line += ", \"name\": ";
      appendJsonString(line, nameOf(object));
      if (action) {
        line += ", \"action\": \"";
        line += action;
        line += '"';
      }
      line += '}';
      out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
  }
  out << "]}\n";
}
