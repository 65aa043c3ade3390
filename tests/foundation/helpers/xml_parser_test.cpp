// The task tables' XML reader: the tree it builds, its path lookup and its tolerance.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "engine/Debug.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/XMLParser.h"

namespace {

XMLNode Parse(std::string_view text) {
    return XMLParser().Parse(text);
}

std::string Text(const XMLNode& root, std::string_view path) {
    return root.GetValue(path).value_or("<none>");
}

} // namespace

TEST(XMLParser, TaskTableRowsAndFieldsByPath) {
    const XMLNode root = Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<!DOCTYPE Root>\n"
                               "<Root>\n  <Row>\n    <ID>7</ID>\n    <Name>Sweet</Name>\n  </Row>\n"
                               "  <Row>\n    <ID>8</ID>\n  </Row>\n</Root>\n");
    EXPECT_EQ(Text(root, "Root>0>Row>0>ID>0>_text"), "7");
    EXPECT_EQ(Text(root, "Root>0>Row>1>ID>0>_text"), "8");
    EXPECT_EQ(Text(root, "Root>0>Row>0>Name>0>_text"), "Sweet");
    const XMLNodeList* rows = root.GetNodeList("Root>0>Row");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0]->GetValue("_name"), "Row");
    EXPECT_EQ((*rows)[1]->GetValue("ID>0>_text"), "8");
    // Line breaks and indentation land in the enclosing element's text, untrimmed.
    EXPECT_EQ(Text(root, "Root>0>_text"), "\n  \n  \n");
    EXPECT_EQ(Text(root, "Root>0>Row>0>_text"), "\n    \n    \n  ");
    // The root is no element: the text around the top element is its own.
    EXPECT_EQ(Text(root, "_text"), "\n\n");
    EXPECT_EQ(root.GetNode("Root>0"), (*root.GetNodeList("Root"))[0]);
    EXPECT_EQ(root.GetNode("Root"), nullptr); // a list, not a node
    EXPECT_EQ(root.GetValue("Root>0>Missing"), std::nullopt);

    const XMLNode empty = Parse("");
    EXPECT_EQ(Text(empty, "_text"), "");
    EXPECT_EQ(empty.GetNodeList("Root>0>Row"), nullptr);
}

TEST(XMLParser, AttributesCommentsAndCdata) {
    struct Case {
        const char* text;
        const char* path;
        const char* value; // "<true>" for the value true, "<none>" for none
    };
    const Case cases[] = {
        {"<a b=\"x y\" c/>", "a>0>@b", "x y"},         // the blank is kept
        {"<a b=\"x y\" c/>", "a>0>@c", "<true>"},      // no value, right before "/>"
        {"<a b=\"x y\" c>t</a>", "a>0>@c", ""},        // no value before ">"
        {"<a b=\"<x/> y\">t</a>", "a>0>@b", "<x/> y"}, // quoted: markup is text
        {"<a b='x'>t</a>", "a>0>@b", ""},              // single quotes are no value
        {"<a b=x c=\"y\">t</a>", "a>0>@b", ""},        // unquoted: kept empty
        {"<a b=x c=\"y\">t</a>", "a>0>@c", "y"},
        {"<a><!-- <b>no</b> -->t</a>", "a>0>b", "<none>"}, // a comment adds nothing
        {"<a><!-- <b>no</b> -->t</a>", "a>0>_text", "t"},
        {"<a>1<![CDATA[x<y & z]]>2</a>", "a>0>_text", "1x<y & z2"},
        {"<a>&lt;</a>", "a>0>_text", "&lt;"},               // entities are not decoded
        {"<r><a/><b>1</b></r>", "r>0>a/>0>b>0>_text", "1"}, // "<a/>" opens "a/"
        {"<r><a></b></r>", "r>0>a>0>_name", "a"},           // any end tag closes
        {"<a>text</a>", "a>0>_text>5>more", "text"},        // text met early is the answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "  " + c.path);
        const XMLNode root = Parse(c.text);
        const XMLNode::Value v = root.GetObject(c.path);
        std::string got = "<none>";
        if (auto* t = std::get_if<const std::string*>(&v)) got = **t;
        if (auto* b = std::get_if<bool>(&v)) got = *b ? "<true>" : "<false>";
        EXPECT_EQ(got, c.value);
    }
}

TEST(XMLParser, IndexThatIsNoNumberOrBeyondTheListIsLoggedAndAnswersNone) {
    const XMLNode root = Parse("<Root><Row><ID>7</ID></Row></Root>");
    for (const char* path :
         {"Root>x>Row", "Root>1>Row", "Root>-1>Row", "Root>0>Row>", "Root>0>Row>2"}) {
        SCOPED_TRACE(path);
        engine::Debug::Capture log;
        EXPECT_EQ(root.GetValue(path), std::nullopt);
        EXPECT_EQ(root.GetNodeList(path), nullptr);
        EXPECT_TRUE(log.ContainsError("XMLNode: path")) << path;
    }
    EXPECT_EQ(root.GetValue("Root> 0 >Row>0>ID>0>_text"), "7"); // blanks around an index
}

TEST(XMLParser, MalformedTextGivesTheTolerantTreeAndNeverReadsPastTheEnd) {
    // Each text cut short at its very end; under AddressSanitizer a read past it would fail.
    struct Case {
        const char* text;
        const char* path;
        const char* value;
    };
    const Case cases[] = {
        {"<r>x<!-", "r>0>_name", "r"},        {"<r>x<!", "r>0>_name", "r"},
        {"<r><!--", "r>0>_text", ""},         {"<r><!-- open -", "r>0>_text", ""},
        {"<r><![CDATA[", "r>0>_name", "r"},   {"<r><![CDATA[x]]", "r>0>_name", "r"},
        {"<r><!DOCTYPE", "r>0>_name", "r"},   {"<r><?xml", "r>0>_name", "r"},
        {"<r a=\"open", "r>0>_name", "r"},    {"<r", "_text", ""},
        {"</a></b><r/>", "r/>0>_name", "r/"}, {"<r>unclosed <s>deeper", "r>0>s>0>_name", "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Exactly the text's bytes: nothing follows them in memory that the reader could use.
        const std::string text(c.text);
        const XMLNode root = Parse(std::string_view(text.data(), text.size()));
        EXPECT_EQ(Text(root, c.path), c.value);
    }
}

TEST(XMLParser, GetValForms) {
    const XMLNode root =
        Parse("<Row><ID>12</ID><Rate> 0.25 </Rate><Bad>1.5x</Bad><Neg>-3</Neg></Row>");
    const XMLNode& row = *root.GetNode("Row>0");
    EXPECT_EQ(Common_Expand::getVal(row, "ID>0>_text"), "12");
    EXPECT_EQ(Common_Expand::getVal(row, "Missing>0>_text"), std::nullopt);
    EXPECT_EQ(Common_Expand::getVal(row, "ID>0>_text", 0), 12);
    EXPECT_EQ(Common_Expand::getVal(row, "Neg>0>_text", 0), -3);
    EXPECT_FLOAT_EQ(Common_Expand::getVal(row, "Rate>0>_text", 1.0f), 0.25f);
    // What does not parse, or is not there, gives the default.
    EXPECT_EQ(Common_Expand::getVal(row, "Bad>0>_text", 9), 9);
    EXPECT_EQ(Common_Expand::getVal(row, "Rate>0>_text", 9), 9);
    EXPECT_FLOAT_EQ(Common_Expand::getVal(row, "Bad>0>_text", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(Common_Expand::getVal(row, "Missing>0>_text", 2.5f), 2.5f);
}

TEST(XMLParser, FixtureTables) {
    auto read = [](const char* name) {
        std::ifstream in(std::string(FIZZLEPOP_TEST_FIXTURES) + "/xml/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const XMLNode table = Parse(read("task_table.xml"));
    const XMLNodeList* rows = table.GetNodeList("Root>0>Row");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(Common_Expand::getVal(*(*rows)[0], "ID>0>_text", 0), 7);
    EXPECT_FLOAT_EQ(Common_Expand::getVal(*(*rows)[0], "Rate>0>_text", 0.0f), 0.25f);
    EXPECT_EQ((*rows)[0]->GetValue("Name>0>_text"), "Sweet <3>");
    EXPECT_EQ((*rows)[1]->GetValue("@ID"), "8");
    EXPECT_EQ((*rows)[1]->GetValue("@hidden"), ""); // valueless before ">"

    EXPECT_EQ(Text(Parse(read("truncated_comment.xml")), "Root>0>Row>0>ID>0>_text"), "1");
    EXPECT_EQ(Text(Parse(read("truncated_cdata.xml")), "Root>0>Row>0>@a"), "x y");
    EXPECT_EQ(Text(Parse(read("unbalanced.xml")), "Root>0>Row>0>ID>0>_text"), "2");
}

namespace {

std::string Nested(std::size_t depth, bool closed) {
    std::string text;
    text.reserve(depth * (closed ? 7 : 3));
    for (std::size_t i = 0; i < depth; ++i)
        text += "<a>";
    if (closed)
        for (std::size_t i = 0; i < depth; ++i)
            text += "</a>";
    return text;
}

} // namespace

TEST(XMLParser, TextNestedDeeperThan256LevelsIsRefusedWithAnError) {
    struct Case {
        std::size_t depth;
        bool closed, refused;
    };
    const Case cases[] = {
        {256, true, false}, {257, true, true}, {2000000, false, true}, {2000000, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        engine::Debug::Capture log;
        std::string why;
        const XMLNode root = XMLParser().Parse(Nested(c.depth, c.closed), &why);
        EXPECT_EQ(!why.empty(), c.refused) << why;
        EXPECT_EQ(log.ContainsError("nested deeper than 256 levels"), c.refused);
        EXPECT_EQ(root.GetNode("a>0") == nullptr, c.refused); // refused: an empty root
    }
    std::string deepest = "a>0";
    for (int i = 1; i < 256; ++i)
        deepest += ">a>0";
    EXPECT_NE(XMLParser().Parse(Nested(256, true)).GetNode(deepest), nullptr);
}

// A tree built by hand as deep as memory allows is freed without a call per level.
TEST(XMLParser, AVeryDeepTreeIsFreedWithoutRecursion) {
    auto root = std::make_unique<XMLNode>();
    XMLNode* at = root.get();
    for (int i = 0; i < 1000000; ++i) {
        auto child = std::make_unique<XMLNode>();
        XMLNode* next = child.get();
        at->ListAt("a").Push(std::move(child));
        at = next;
    }
    root.reset(); // a recursive free overflows the stack here
    XMLNode moved = XMLParser().Parse("<r><s></s></r>");
    moved = XMLParser().Parse("<t></t>");
    EXPECT_NE(moved.GetNode("t>0"), nullptr);
    EXPECT_EQ(moved.GetNode("r>0"), nullptr);
}
