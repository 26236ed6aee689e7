// Fixed-capacity strings.
//
// Every text of the game has a capacity; assigning a longer text cuts it at the capacity
// without notice. In files a string occupies its capacity plus one length byte (the slot form).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

template <int Capacity>
class FixedString {
  static_assert(Capacity > 0 && Capacity <= 255);

 public:
  static constexpr int kCapacity = Capacity;
  static constexpr int kSlotSize = Capacity + 1;

  FixedString() = default;
  FixedString(std::string_view text) { Assign(text); }    // NOLINT: implicit by design
  FixedString(const char* text) { Assign(text); }         // NOLINT: FixedString<5> s = "abc";
  FixedString(const std::string& text) { Assign(text); }  // NOLINT: implicit by design
  FixedString& operator=(const char* text) {
    Assign(text);
    return *this;
  }
  FixedString& operator=(const std::string& text) {
    Assign(text);
    return *this;
  }
  FixedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  template <int Other>
  FixedString(const FixedString<Other>& other) {  // NOLINT: cutting copy between capacities
    Assign(other.view());
  }

  void Assign(std::string_view text) {
    length_ = static_cast<uint8_t>(text.size() > Capacity ? Capacity : text.size());
    std::memcpy(chars_, text.data(), length_);
  }

  std::string_view view() const { return std::string_view(chars_, length_); }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT
  int length() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](int i) const { return i >= 0 && i < length_ ? chars_[i] : '\0'; }

  // Writes the length byte and Capacity characters (unused ones as zero bytes).
  void WriteSlot(uint8_t* out) const {
    out[0] = length_;
    std::memset(out + 1, 0, Capacity);
    std::memcpy(out + 1, chars_, length_);
  }
  // Reads the slot form; a length byte above the capacity is cut to the capacity.
  void ReadSlot(const uint8_t* in) {
    length_ = in[0] > Capacity ? static_cast<uint8_t>(Capacity) : in[0];
    std::memcpy(chars_, in + 1, length_);
  }

  friend bool operator==(const FixedString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const FixedString& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const FixedString& a, const char* b) { return a.view() == b; }
  friend bool operator==(const FixedString& a, const FixedString& b) {
    return a.view() == b.view();
  }

 private:
  uint8_t length_ = 0;
  char chars_[Capacity] = {};
};

}  // namespace platform
