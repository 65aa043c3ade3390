#pragma once
// Caption: the characters a Text shows. They are kept in the text itself up to kRoom bytes (the
// longest caption of the game's text table, in any language it ships, fits), and on the heap
// only beyond that, so setting a caption on a new text asks the heap for nothing. It reads like
// a std::string: it is set from strings, views and literals, compares with them, and hands out
// a view or a copy.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class Caption {
public:
    // The longest shipped caption is 121 bytes (a Russian one); room and its end mark fill
    // 128 bytes.
    static constexpr std::size_t kRoom = 127;
    static constexpr std::size_t npos = std::string_view::npos;

    Caption() noexcept { room_[0] = '\0'; }
    Caption(std::string_view s) : Caption() { assign(s); }
    Caption(const char* s) : Caption(std::string_view(s)) {}
    Caption(const std::string& s) : Caption(std::string_view(s)) {}
    Caption(const Caption& other) : Caption(other.view()) {}
    Caption(Caption&& other) noexcept : Caption() { Take(other); }
    ~Caption() { delete[] heap_; }

    Caption& operator=(const Caption& other) { return assign(other.view()); }
    Caption& operator=(Caption&& other) noexcept {
        if (this != &other) {
            delete[] heap_;
            heap_ = nullptr;
            Take(other);
        }
        return *this;
    }
    Caption& operator=(std::string_view s) { return assign(s); }
    Caption& operator=(const std::string& s) { return assign(std::string_view(s)); }
    Caption& operator=(const char* s) { return assign(std::string_view(s)); }

    // The view may lie inside this caption. (Out of line: captions are set seldom, and the
    // callers' code stays small.)
    Caption& assign(std::string_view s);
    Caption& append(std::string_view s);
    Caption& operator+=(std::string_view s) { return append(s); }
    Caption& operator+=(char c) { return append(std::string_view(&c, 1)); }
    void clear() noexcept { assign(std::string_view()); }

    const char* data() const noexcept { return heap_ ? heap_ : room_; }
    const char* c_str() const noexcept { return data(); }
    std::size_t size() const noexcept { return size_; }
    std::size_t length() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size_; }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size_ - 1]; }

    std::string_view view() const noexcept { return {data(), size_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept {
        return view().find(s, pos);
    }
    std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
    std::size_t rfind(std::string_view s, std::size_t pos = npos) const noexcept {
        return view().rfind(s, pos);
    }
    std::size_t rfind(char c, std::size_t pos = npos) const noexcept {
        return view().rfind(c, pos);
    }
    std::string substr(std::size_t pos = 0, std::size_t n = npos) const {
        return std::string(view().substr(pos, n));
    }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }

    friend bool operator==(const Caption& a, const Caption& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const Caption& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const Caption& a, const std::string& b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const Caption& a, const char* b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const Caption& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::string operator+(const Caption& a, std::string_view b) {
        std::string out;
        out.reserve(a.size() + b.size());
        return out.append(a.view()).append(b);
    }
    friend std::string operator+(std::string_view a, const Caption& b) {
        std::string out;
        out.reserve(a.size() + b.size());
        return out.append(a).append(b.view());
    }
    friend std::ostream& operator<<(std::ostream& out, const Caption& caption);

private:
    // Leaves `other` empty; this caption holds no heap room of its own when called.
    void Take(Caption& other) noexcept {
        size_ = other.size_;
        if (other.heap_) {
            heap_ = other.heap_;
            heapRoom_ = other.heapRoom_;
            other.heap_ = nullptr;
        } else {
            std::memcpy(room_, other.room_, size_ + 1);
        }
        other.size_ = 0;
        other.room_[0] = '\0';
    }

    char* heap_ = nullptr; // the characters when they outgrow the room
    std::uint32_t size_ = 0;
    std::uint32_t heapRoom_ = 0;
    char room_[kRoom + 1];
};

} // namespace engine
