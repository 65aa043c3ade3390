#pragma once
// The task tables' XML reader: a tolerant, non-validating parser that turns a text into a
// tree of XMLNode tables and XMLNodeList lists, and a path lookup over that tree.
//
//   XMLNode root = XMLParser().Parse(text);
//   const XMLNodeList* rows = root.GetNodeList("Root>0>Row");
//   std::optional<std::string> id = (*rows)[0]->GetValue("ID>0>_text");
//
// A node's keys: "_name" (the element's name), "_text" (its character data and CDATA, joined
// as met, neither trimmed nor decoded), "@" + attribute (the value's text; true for a valueless
// attribute right before "/>") and each child element's name (a list of those children in
// document order). The root of a parse is no element: its "_text" holds the text outside the
// top element, which hangs below it by name.
//
// It reads what the tables hold (elements, double-quoted attributes, text, comments, CDATA,
// a declaration, a document type) and skips or keeps what it does not understand, and never
// reads past its text. It fails only on elements nested deeper than kMaxDepth (256) levels:
// the text is refused with a logged error, as the JSON readers refuse theirs, and the parse
// answers an empty root. Trees are freed without recursion, however deep. A path that asks a
// list for an index that is not a number, or beyond the list, logs an error and answers none.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class XMLNode;

class XMLNodeList {
public:
    // Appends the node; returns the new count.
    int Push(std::unique_ptr<XMLNode> node);
    // Removes and returns the last node; none when the list is empty.
    std::unique_ptr<XMLNode> Pop();

    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    const XMLNode* operator[](std::size_t i) const { return nodes_[i].get(); }
    XMLNode* operator[](std::size_t i) { return nodes_[i].get(); }
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    std::vector<std::unique_ptr<XMLNode>> nodes_;
};

class XMLNode {
public:
    XMLNode() = default;
    XMLNode(XMLNode&&) noexcept = default;
    XMLNode& operator=(XMLNode&& other) noexcept;
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    // Frees the children level by level, not by a call per level.
    ~XMLNode();

    // What a key or a path holds: none, a text, true (a valueless attribute), a node or a list.
    using Value =
        std::variant<std::monostate, const std::string*, bool, const XMLNode*, const XMLNodeList*>;

    Value GetObject(std::string_view path) const;
    const XMLNode* GetNode(std::string_view path) const;
    const XMLNodeList* GetNodeList(std::string_view path) const;
    std::optional<std::string> GetValue(std::string_view path) const;

    // The value of one key (no path).
    Value Get(std::string_view key) const;
    void SetText(std::string key, std::string text);
    void SetTrue(std::string key);
    // The list under the key, made on first use (it replaces a text under that key).
    XMLNodeList& ListAt(const std::string& key);
    void AppendText(std::string_view text);

private:
    using Slot = std::variant<std::string, bool, std::unique_ptr<XMLNodeList>>;
    std::unordered_map<std::string, Slot> table_;
};

class XMLParser {
public:
    static constexpr char LT = '<';
    static constexpr char GT = '>';
    static constexpr char SPACE = ' ';
    static constexpr char QUOTE = '"';
    static constexpr char QUOTE2 = '\'';
    static constexpr char SLASH = '/';
    static constexpr char QMARK = '?';
    static constexpr char EQUALS = '=';
    static constexpr char EXCLAMATION = '!';
    static constexpr char DASH = '-';
    static constexpr char SQR = ']';

    // Far deeper than any table (a few levels), far below the stack.
    static constexpr int kMaxDepth = 256;

    // `error`, when given, says why a text was refused (empty when it was read).
    XMLNode Parse(std::string_view content, std::string* error = nullptr) const;
};
