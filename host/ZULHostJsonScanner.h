#pragma once
/// \file
/// A strict, quick reader of well-formed JSON texts that sends the same
/// stream of parse events as nlohmann::json's SAX parser, for the texts it
/// accepts. It gives up on anything it is not sure of (a syntax fault, a
/// fraction, a number of many digits, a byte-order mark, ill-formed UTF-8)
/// and then says so; the caller reads the text again with the full parser,
/// whose messages it reports. It never reports a fault of its own.

#include "ZULUtf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// `Handler` takes the events of nlohmann::json_sax by the same names
/// (start_object, key, string, number_unsigned, ...), each answering false
/// to stop. `Source` hands out the text in blocks: `bool Next(const char
/// *&begin, const char *&end)` gives the next non-empty block, false at the
/// end of the text (or when the source itself stops).
template <class Handler, class Source> class ZULHostJsonScanner {
public:
  enum class Result {
    Done,    ///< the whole text was one value, every event was taken
    Stopped, ///< the handler answered false
    GivenUp  ///< the text is not one this reader vouches for
  };

  ZULHostJsonScanner(Handler &handler, Source &source) : _Handler(handler), _Source(source) {}

  Result Run();

private:
  // One byte ahead; _P == _E means the block is used up. -1 past the end.
  int _Peek() {
    if (_P == _E && !_Refill())
      return -1;
    return static_cast<unsigned char>(*_P);
  }
  bool _Refill() {
    if (_Over)
      return false;
    const char *b = nullptr, *e = nullptr;
    if (!_Source.Next(b, e) || b == e) {
      _Over = true;
      return false;
    }
    _P = b;
    _E = e;
    return true;
  }
  /// The next byte that is not white space, consumed; -1 past the end.
  int _NextToken() {
    for (;;) {
      while (_P != _E) {
        const unsigned char c = static_cast<unsigned char>(*_P++);
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
          return c;
      }
      if (!_Refill())
        return -1;
    }
  }
  bool _Literal(const char *rest) {
    for (; *rest; ++rest)
      if (_Peek() != static_cast<unsigned char>(*rest))
        return false;
      else
        ++_P;
    return true;
  }
  /// The string after its opening quote, into _Text.
  bool _String();
  bool _Hex4(unsigned &value);
  /// A multi-byte UTF-8 sequence whose lead byte `lead` was consumed.
  bool _Utf8Tail(unsigned lead);
  /// The number whose first byte `first` was consumed; sends its event.
  Result _Number(int first);

  Handler &_Handler;
  Source &_Source;
  const char *_P = nullptr, *_E = nullptr;
  bool _Over = false;
  std::string _Text;
  /// Open containers, innermost last: true for an object.
  std::vector<bool> _Open;
};

namespace ZULHostJsonScannerDetail {
/// 1 for the bytes a string holds as they are: not the quote, not the
/// backslash, no control character and nothing beyond ASCII.
struct PlainBytes {
  bool Plain[256];
  constexpr PlainBytes() : Plain() {
    for (int c = 0x20; c < 0x80; ++c)
      Plain[c] = c != '"' && c != '\\';
  }
};
inline constexpr PlainBytes Plain{};
} // namespace ZULHostJsonScannerDetail

template <class Handler, class Source>
bool ZULHostJsonScanner<Handler, Source>::_Hex4(unsigned &value) {
  value = 0;
  for (int k = 0; k < 4; ++k) {
    const int c = _Peek();
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
    ++_P;
    value = value * 16 + digit;
  }
  return true;
}

template <class Handler, class Source>
bool ZULHostJsonScanner<Handler, Source>::_Utf8Tail(unsigned lead) {
  // The well-formed sequences of RFC 3629, by the platform's one rule: no
  // overlong form, no surrogate, nothing beyond U+10FFFF. The full parser
  // refuses the others.
  ZULUtf8Lead rule;
  if (!ZULUtf8LeadRule(static_cast<unsigned char>(lead), rule))
    return false;
  unsigned lo = rule.Low, hi = rule.High;
  const int more = static_cast<int>(rule.Follow);
  _Text += static_cast<char>(lead);
  for (int k = 0; k < more; ++k) {
    const int c = _Peek();
    if (c < 0 || static_cast<unsigned>(c) < lo || static_cast<unsigned>(c) > hi)
      return false;
    ++_P;
    _Text += static_cast<char>(c);
    lo = 0x80;
    hi = 0xBF;
  }
  return true;
}

template <class Handler, class Source> bool ZULHostJsonScanner<Handler, Source>::_String() {
  using ZULHostJsonScannerDetail::Plain;
  _Text.clear();
  for (;;) {
    const char *start = _P;
    while (_P != _E && Plain.Plain[static_cast<unsigned char>(*_P)])
      ++_P;
    _Text.append(start, static_cast<std::size_t>(_P - start));
    if (_P == _E) { // the block ended inside the string
      if (!_Refill())
        return false;
      continue;
    }
    const int c = static_cast<unsigned char>(*_P++);
    if (c == '"')
      return true;
    if (c >= 0x80) {
      if (!_Utf8Tail(static_cast<unsigned>(c)))
        return false;
      continue;
    }
    if (c != '\\')
      return false; // a control character
    const int e = _Peek();
    if (e < 0)
      return false;
    ++_P;
    switch (e) {
    case '"':
    case '\\':
    case '/':
      _Text += static_cast<char>(e);
      break;
    case 'b':
      _Text += '\b';
      break;
    case 'f':
      _Text += '\f';
      break;
    case 'n':
      _Text += '\n';
      break;
    case 'r':
      _Text += '\r';
      break;
    case 't':
      _Text += '\t';
      break;
    case 'u': {
      unsigned cp;
      if (!_Hex4(cp))
        return false;
      if (cp >= 0xDC00 && cp <= 0xDFFF)
        return false;
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        unsigned low;
        if (_Peek() != '\\')
          return false;
        ++_P;
        if (_Peek() != 'u')
          return false;
        ++_P;
        if (!_Hex4(low) || low < 0xDC00 || low > 0xDFFF)
          return false;
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      }
      if (cp < 0x80) {
        _Text += static_cast<char>(cp);
      } else if (cp < 0x800) {
        _Text += static_cast<char>(0xC0 | (cp >> 6));
        _Text += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        _Text += static_cast<char>(0xE0 | (cp >> 12));
        _Text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        _Text += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        _Text += static_cast<char>(0xF0 | (cp >> 18));
        _Text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        _Text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        _Text += static_cast<char>(0x80 | (cp & 0x3F));
      }
      break;
    }
    default:
      return false;
    }
  }
}

template <class Handler, class Source>
typename ZULHostJsonScanner<Handler, Source>::Result
ZULHostJsonScanner<Handler, Source>::_Number(int first) {
  // Integers of up to 18 digits only: they fit either event exactly.
  // Fractions, exponents and longer numbers are the full parser's.
  const bool negative = first == '-';
  int c = negative ? _Peek() : first;
  if (negative) {
    if (c < '0' || c > '9')
      return Result::GivenUp;
    ++_P;
  }
  std::uint64_t value = static_cast<std::uint64_t>(c - '0');
  int digits = 1;
  if (c != '0')
    for (c = _Peek(); c >= '0' && c <= '9'; c = _Peek()) {
      if (++digits > 18)
        return Result::GivenUp;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      ++_P;
    }
  else
    c = _Peek();
  if (c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9'))
    return Result::GivenUp;
  const bool taken = negative ? _Handler.number_integer(-static_cast<std::int64_t>(value))
                              : _Handler.number_unsigned(value);
  return taken ? Result::Done : Result::Stopped;
}

template <class Handler, class Source>
typename ZULHostJsonScanner<Handler, Source>::Result ZULHostJsonScanner<Handler, Source>::Run() {
  constexpr std::size_t Unknown = static_cast<std::size_t>(-1);
  if (_Peek() == 0xEF) // a byte-order mark
    return Result::GivenUp;
  int c = _NextToken();
  for (;;) {
    // A value starts at c.
    switch (c) {
    case '{':
      if (!_Handler.start_object(Unknown))
        return Result::Stopped;
      c = _NextToken();
      if (c == '}') {
        if (!_Handler.end_object())
          return Result::Stopped;
        break;
      }
      if (c != '"' || !_String())
        return Result::GivenUp;
      if (!_Handler.key(_Text))
        return Result::Stopped;
      if (_NextToken() != ':')
        return Result::GivenUp;
      _Open.push_back(true);
      c = _NextToken();
      continue;
    case '[':
      if (!_Handler.start_array(Unknown))
        return Result::Stopped;
      c = _NextToken();
      if (c == ']') {
        if (!_Handler.end_array())
          return Result::Stopped;
        break;
      }
      _Open.push_back(false);
      continue;
    case '"':
      if (!_String())
        return Result::GivenUp;
      if (!_Handler.string(_Text))
        return Result::Stopped;
      break;
    case 't':
      if (!_Literal("rue"))
        return Result::GivenUp;
      if (!_Handler.boolean(true))
        return Result::Stopped;
      break;
    case 'f':
      if (!_Literal("alse"))
        return Result::GivenUp;
      if (!_Handler.boolean(false))
        return Result::Stopped;
      break;
    case 'n':
      if (!_Literal("ull"))
        return Result::GivenUp;
      if (!_Handler.null())
        return Result::Stopped;
      break;
    default:
      if (c == '-' || (c >= '0' && c <= '9')) {
        if (Result r = _Number(c); r != Result::Done)
          return r;
        break;
      }
      return Result::GivenUp;
    }
    // A value ended: close what it ends, then the next value.
    for (;;) {
      c = _NextToken();
      if (_Open.empty())
        return c < 0 ? Result::Done : Result::GivenUp;
      if (c == ',') {
        c = _NextToken();
        if (_Open.back()) {
          if (c != '"' || !_String())
            return Result::GivenUp;
          if (!_Handler.key(_Text))
            return Result::Stopped;
          if (_NextToken() != ':')
            return Result::GivenUp;
          c = _NextToken();
        }
        break;
      }
      if (c == (_Open.back() ? '}' : ']')) {
        const bool object = _Open.back();
        _Open.pop_back();
        if (!(object ? _Handler.end_object() : _Handler.end_array()))
          return Result::Stopped;
        continue;
      }
      return Result::GivenUp;
    }
  }
}
