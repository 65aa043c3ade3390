// The task tables' XML reader. Sections: list, node and path lookup, parser.
#include "foundation/helpers/XMLParser.h"

#include <charconv>

#include "engine/Debug.h"

// --- list -------------------------------------------------------------------------------

int XMLNodeList::Push(std::unique_ptr<XMLNode> node) {
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size());
}

std::unique_ptr<XMLNode> XMLNodeList::Pop() {
    // `back()` on an empty vector is undefined. The null answer is also what ends the draining
    // loop in the node destructor.
    if (nodes_.empty()) return nullptr;
    std::unique_ptr<XMLNode> last = std::move(nodes_.back());
    nodes_.pop_back();
    return last;
}

// --- node and path lookup ---------------------------------------------------------------

XMLNode::~XMLNode() {
    // Children's lists are moved out to a list of our own before they die, so no node dies
    // with children left: a text nested as deep as memory allows frees in constant stack.
    std::vector<std::unique_ptr<XMLNodeList>> lists;
    // Takes over each list a table still owns. The slot stays in place holding a null pointer, so
    // the table is not changed in shape while it is walked.
    auto take = [&lists](std::unordered_map<std::string, Slot>& table) {
        for (auto& [key, slot] : table)
            if (auto* l = std::get_if<std::unique_ptr<XMLNodeList>>(&slot); l && *l)
                lists.push_back(std::move(*l));
    };
    take(table_);
    while (!lists.empty()) {
        std::unique_ptr<XMLNodeList> list = std::move(lists.back());
        lists.pop_back();
        // Each popped node hands its lists over before it dies at the end of the pass, so its own
        // destructor finds only null lists and goes no deeper.
        while (std::unique_ptr<XMLNode> node = list->Pop())
            take(node->table_);
    }
}

XMLNode& XMLNode::operator=(XMLNode&& other) noexcept {
    if (this != &other) {
        // The former content dies at the end of this block, after the new table is in place. That
        // order also keeps `other` alive when it is a node somewhere below this one.
        XMLNode old(std::move(*this)); // freed by the loop above
        table_ = std::move(other.table_);
    }
    return *this;
}

XMLNode::Value XMLNode::Get(std::string_view key) const {
    auto it = table_.find(std::string(key));
    if (it == table_.end()) return {};
    const Slot& s = it->second;
    // The answer points into the table: it holds until the key is overwritten or the owning tree
    // is freed.
    if (auto* t = std::get_if<std::string>(&s)) return t;
    if (auto* b = std::get_if<bool>(&s)) return *b;
    return static_cast<const XMLNodeList*>(std::get<std::unique_ptr<XMLNodeList>>(s).get());
}

void XMLNode::SetText(std::string key, std::string text) {
    // A repeated key keeps its last value, so a="1" a="2" on one element leaves "2" under "@a".
    table_.insert_or_assign(std::move(key), Slot(std::move(text)));
}

void XMLNode::SetTrue(std::string key) {
    table_.insert_or_assign(std::move(key), Slot(true));
}

XMLNodeList& XMLNode::ListAt(const std::string& key) {
    // A missing key gets an empty text slot here, which then falls through to the list creation
    // below. The list lives behind a pointer, so the returned reference survives later insertions
    // into the table.
    Slot& s = table_[key];
    if (auto* l = std::get_if<std::unique_ptr<XMLNodeList>>(&s); l && *l) return **l;
    s = std::make_unique<XMLNodeList>();
    return *std::get<std::unique_ptr<XMLNodeList>>(s);
}

void XMLNode::AppendText(std::string_view text) {
    // A missing key starts as an empty text, the first alternative of the slot, so the append
    // works without a prior SetText.
    Slot& s = table_["_text"];
    if (auto* t = std::get_if<std::string>(&s))
        t->append(text);
    else
        s = std::string(text); // a child element named "_text" took the key
}

// Walks the path by turns: at a node a segment is a key, at a list it is an index. For
// "Root>0>Row", "Root" gives a list, "0" its first node, and "Row" the list that is returned.
XMLNode::Value XMLNode::GetObject(std::string_view path) const {
    const XMLNode* node = this;
    const XMLNodeList* list = nullptr;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = path.find('>', start);
        const std::string_view seg = path.substr(
            start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        if (list) {
            // `from_chars` accepts neither leading spaces nor a plus sign, so both are removed
            // first: " +2 " is read as 2.
            std::string_view digits = seg;
            while (!digits.empty() && digits.front() == ' ')
                digits.remove_prefix(1);
            while (!digits.empty() && digits.back() == ' ')
                digits.remove_suffix(1);
            if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
            long long index = -1;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The end check refuses trailing characters such as "2x", and `ec` refuses a number
            // too large for the type.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                engine::Debug::LogError("XMLNode: path \"" + std::string(path) + "\": \"" +
                                        std::string(seg) + "\" is not a list index");
                return {};
            }
            // A negative number parses well and is caught here, so "-1" is reported as beyond the
            // list and not as a malformed index.
            if (index < 0 || static_cast<unsigned long long>(index) >= list->size()) {
                engine::Debug::LogError("XMLNode: path \"" + std::string(path) + "\": index " +
                                        std::to_string(index) + " is beyond a list of " +
                                        std::to_string(list->size()));
                return {};
            }
            node = (*list)[static_cast<std::size_t>(index)];
            list = nullptr;
        } else {
            // A missing key answers none without a log line, unlike a bad index, so callers can
            // probe for optional children.
            Value v = node->Get(seg);
            if (auto* l = std::get_if<const XMLNodeList*>(&v))
                list = *l;
            else
                return v; // text, true or none: the answer, even with segments left
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    // The last segment decides the kind of answer: "Root" ends on a list, "Root>0" on a node.
    if (list) return list;
    return node;
}

const XMLNode* XMLNode::GetNode(std::string_view path) const {
    // A path that ends on an element name yields a list and so gives null here; add an index to
    // reach the node.
    const Value v = GetObject(path);
    auto* n = std::get_if<const XMLNode*>(&v);
    return n ? *n : nullptr;
}

const XMLNodeList* XMLNode::GetNodeList(std::string_view path) const {
    const Value v = GetObject(path);
    auto* l = std::get_if<const XMLNodeList*>(&v);
    return l ? *l : nullptr;
}

std::optional<std::string> XMLNode::GetValue(std::string_view path) const {
    const Value v = GetObject(path);
    // The text is copied, so the result outlives the tree. A valueless attribute stored as true is
    // no text and gives none.
    if (auto* t = std::get_if<const std::string*>(&v)) return **t;
    return std::nullopt;
}

// --- parser -----------------------------------------------------------------------------

XMLNode XMLParser::Parse(std::string_view content, std::string* error) const {
    XMLNode root;
    root.SetText("_text", "");
    if (error) error->clear();

    // These flags are the parser's whole state. The tests in the loop run in a fixed order, and
    // the first state that claims a character ends its pass, so moving a test changes what wins.
    bool inDeclaration = false, inDocType = false, inComment = false, inCDATA = false;
    bool inElement = false, collectNodeName = false, collectAttributeName = false;
    bool collectAttributeValue = false, quoted = false;
    std::string text, nodeName, attName, attValue;

    XMLNode* current = &root;
    // Raw pointers are enough: every node is owned through a pointer in its parent's list, so its
    // address stays put when that list grows.
    std::vector<XMLNode*> parents; // the open elements' parents, innermost last

    // Closing an element: its parent becomes current. More end tags than elements keep the
    // root current.
    auto popParent = [&] {
        if (!parents.empty()) {
            current = parents.back();
            parents.pop_back();
        } else {
            current = &root;
        }
    };
    // Collected text belongs to `current`, so this must run before `current` changes. In
    // <a>x<b>y</b>z</a>, "xz" ends up in a and "y" in b.
    auto flushText = [&] {
        current->AppendText(text);
        text.clear();
    };
    // Stores an attribute still pending when its tag ends: <a b/> sets "@b" to true, <a b> sets it
    // to "". With no name pending only the flags are reset, so b="" stays an empty text even
    // before "/>".
    auto endAttribute = [&](bool trueWithoutValue) {
        if (!attName.empty()) {
            if (trueWithoutValue && attValue.empty())
                current->SetTrue("@" + attName);
            else
                current->SetText("@" + attName, attValue);
        }
        attName.clear();
        attValue.clear();
        collectAttributeName = collectAttributeValue = quoted = false;
    };

    const std::size_t n = content.size();
    // Look-ahead and look-behind answer '\0' outside the text, so no test reads past it.
    auto at = [&](std::size_t i) { return i < n ? content[i] : '\0'; };
    auto startsWith = [&](std::size_t i, std::string_view what) {
        // `i` is below `n` at every call, so the subtraction cannot wrap.
        return n - i >= what.size() && content.substr(i, what.size()) == what;
    };

    for (std::size_t i = 0; i < n; ++i) {
        const char c = content[i];
        const char next = at(i + 1);
        const char next2 = at(i + 2);
        const char prev = i > 0 ? content[i - 1] : '\0';

        if (inDeclaration) {
            if (c == QMARK && next == GT) {
                inDeclaration = false;
                ++i;
            }
            continue;
        }
        if (!quoted && c == LT && next == QMARK) {
            inDeclaration = true;
            continue;
        }
        if (inDocType) {
            if (next == GT) {
                inDocType = false;
                ++i;
            }
            continue;
        }
        if (inComment) {
            // The first dash may be the opener's own second one, so "<!--->" is already a complete
            // comment.
            if (prev == DASH && c == DASH && next == GT) {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (!quoted && c == LT && next == EXCLAMATION) {
            // CDATA and the document type need a character after their opener.
            if (n - i > 9 && startsWith(i, "<![CDATA[")) {
                inCDATA = true;
                // The opener has nine characters; this stops on its last one and the loop's own
                // step moves past it.
                i += 8;
            } else if (n - i > 9 && startsWith(i, "<!DOCTYPE")) {
                inDocType = true;
                i += 8;
            } else if (startsWith(i, "<!--")) {
                inComment = true;
                i += 3;
            }
            continue; // anything else: the "<" is dropped
        }
        if (inCDATA) {
            // Three characters are compared at each position, so a bracket before the terminator
            // is kept: "a]]]>" yields "a]".
            if (c == SQR && next == SQR && next2 == GT) {
                inCDATA = false;
                i += 2;
                continue;
            }
            // CDATA shares the buffer with plain character data, so a<![CDATA[<b]]>c is stored as
            // the single text "a<bc".
            text += c;
            continue;
        }
        if (inElement) {
            if (collectNodeName) {
                if ((c == SPACE || c == GT) && !nodeName.empty()) {
                    collectNodeName = false;
                    // After a space the tag is still open and its attributes follow.
                    if (c == GT) inElement = false;
                    if (nodeName[0] == SLASH) {
                        // Any end tag closes the current element, whatever its name.
                        flushText();
                        popParent();
                    } else {
                        // `parents` holds one entry for each open element, so 256 may be open at
                        // once and the next one inside them is refused.
                        if (parents.size() >= static_cast<std::size_t>(kMaxDepth)) {
                            const std::string why = "elements nested deeper than " +
                                                    std::to_string(kMaxDepth) +
                                                    " levels; the text is not read";
                            engine::Debug::LogError("XMLParser: " + why);
                            if (error) *error = why;
                            // A fresh root is returned, so the caller never sees a half-read tree.
                            XMLNode refused;
                            refused.SetText("_text", "");
                            return refused;
                        }
                        flushText();
                        auto node = std::make_unique<XMLNode>();
                        node->SetText("_text", "");
                        node->SetText("_name", nodeName);
                        // Taken before the move below, which leaves `node` null.
                        XMLNode* made = node.get();
                        current->ListAt(nodeName).Push(std::move(node));
                        parents.push_back(current);
                        current = made;
                    }
                    nodeName.clear();
                } else {
                    nodeName += c;
                }
                continue;
            }
            // Tested before the attribute states, or the slash would be added to a pending
            // attribute name. Inside quotes both "/>" and ">" are part of the value.
            if (!quoted && c == SLASH && next == GT) {
                inElement = false;
                endAttribute(/*trueWithoutValue=*/true);
                // No flush is needed: text met before the tag went to the parent when the
                // element's name ended.
                popParent();
                ++i;
                continue;
            }
            if (!quoted && c == GT) {
                inElement = false;
                endAttribute(/*trueWithoutValue=*/false);
                continue;
            }
            if (collectAttributeName) {
                if (c == SPACE || c == EQUALS) {
                    collectAttributeName = false;
                    collectAttributeValue = true;
                } else {
                    attName += c;
                }
                continue;
            }
            if (collectAttributeValue) {
                if (c == QUOTE) {
                    if (quoted) {
                        // The closing quote stores the value at once and clears the name, so the
                        // end of the tag does not store it again.
                        current->SetText("@" + attName, attValue);
                        attName.clear();
                        attValue.clear();
                        collectAttributeValue = quoted = false;
                    } else {
                        quoted = true;
                    }
                } else if (quoted) {
                    attValue += c;
                } else if (c == SPACE) {
                    endAttribute(/*trueWithoutValue=*/false); // unquoted: stored as ""
                }
                continue;
            }
            // Spaces between attributes are skipped; the first other character already belongs to
            // the name.
            if (c != SPACE) {
                collectAttributeName = true;
                attName.assign(1, c);
                attValue.clear();
            }
            continue;
        }
        if (c == LT) {
            // The text stays in the buffer until the tag's name is complete; a start tag and an
            // end tag both flush it to the element current at that point.
            inElement = true;
            collectNodeName = true;
            nodeName.clear();
        } else {
            // Line breaks and indentation between tags are collected too, and become part of the
            // enclosing element's text.
            text += c;
        }
    }
    // Character data left over at the end is not stored.
    return root;
}
