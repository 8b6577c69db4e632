// Reading a web page for pictures: the tag scanner, the links that are pictures and
// their addresses and names, the decoding of page bytes, and the control's Parse.
#include "editor/internet/ControlInternet.h"
#include "editor/internet/HtmlTags.h"
#include "editor/internet/InternetLinks.h"
#include "platform/Cp932.h"
#include "platform/net/WebPageText.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

// The tag as one text: name, then "attribute=value" pairs.
std::string Show(const TagInfo& tag) {
    // A tag shows as "[name]" followed by " name=value" for each attribute; an attribute with no
    // value shows as "name=".
    std::string text = "[" + tag.Name + "]";
    for (const TagAttribute& a : tag.Attributes) text += " " + a.Name + "=" + a.Value;
    return text;
}

TEST(HtmlTags, ParseTagSplitsNamesAndValuesAsThePageWroteThem) {
    struct Case {
        const char* tag;
        const char* expected;
    } cases[] = {
        {"img src=\"a.jpg\"", "[img] src=a.jpg"},
        {"IMG SRC = \"a.jpg\"", "[IMG] SRC=a.jpg"},         // one blank each side of "=" goes
        {"img src  =  'a.jpg'", "[img] src= = 'a.jpg'="}, // of several blanks only the nearest one
        {"img\r\nsrc=a.jpg\twidth=3", "[img] src=a.jpg width=3"},
        {"img alt=\"it's\" src=\"a.jpg\"", "[img] alt=it's\" src=\"a.jpg"}, // the apostrophe flips the flag
        {"a href=x.jpg selected", "[a] href=x.jpg selected="},
        {"!-- <img src=a.jpg --", "[!-- <img src=a.jpg --]"},
        {"br", "[br]"},
        {"", "[]"},
        {"img src=a=b.jpg", "[img] src=a=b.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(Show(ParseTag(c.tag)), c.expected) << c.tag;
}

TEST(HtmlTags, ScanStopsAtAnUnclosedTagAndKeepsWhatCameBefore) {
    // The final "<a href=b.jpg" has no ">", so it gives an empty third tag and is not parsed.
    const std::vector<TagInfo> tags = ScanTags("text <p> more <img src=a.jpg> and <a href=b.jpg");
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(Show(tags[0]), "[p]");
    EXPECT_EQ(Show(tags[1]), "[img] src=a.jpg");
    EXPECT_EQ(Show(tags[2]), "[]");
    // A ">" inside a value ends the tag there.
    EXPECT_EQ(Show(ScanTags("<img alt=\"a>b\" src=c.jpg>")[0]), "[img] alt=a");
    // Text without "<" gives no tags.
    EXPECT_TRUE(ScanTags("no tags at all").empty());
}

TEST(HtmlTags, AttributesPerTagAreLimited) {
    std::string tag = "img";
    // 300 attributes are cut down to kMaxTagAttributes.
    for (int i = 0; i < 300; ++i) tag += " a" + std::to_string(i) + "=1";
    EXPECT_EQ(ParseTag(tag).Attributes.size(), kMaxTagAttributes);
}

// A last segment like "dir" is kept as a folder, while "index.html" or "list.CGI" is replaced by
// the link; links beginning with "//" take the page's scheme.
TEST(InternetLinks, PictureLinksResolveAgainstThePage) {
    struct Case {
        const char* link;
        const char* page;
        const char* expected; // "" when the link is no picture
    } cases[] = {
        {"pic/a.jpg", "http://h.example/dir/index.html", "http://h.example/dir/pic/a.jpg"},
        {"/img/b.GIF", "http://h.example/dir", "http://h.example/img/b.GIF"},
        {"/img/b.GIF", "http://h.example", "http://h.example/img/b.GIF"},
        {"c.jpg", "http://h.example/dir", "http://h.example/dir/c.jpg"},
        {"c.jpg", "http://h.example/dir/", "http://h.example/dir/c.jpg"},
        {"c.jpg", "http://h.example/cgi/list.CGI", "http://h.example/cgi/c.jpg"},
        {"HTTPS://other.example/d.JPG", "http://h.example/", "HTTPS://other.example/d.JPG"},
        {"ftp://f.example/e.gif", "http://h.example/", "ftp://f.example/e.gif"},
        {"file:///srv/f.jpg", "http://h.example/", "file:///srv/f.jpg"},
        {"//cdn.example/g.jpg", "https://h.example/p.html", "https://cdn.example/g.jpg"},
        {"a.png", "http://h.example/", ""},
        {"a.jpg?size=2", "http://h.example/", ""},
        {"a.jpeg", "http://h.example/", ""},
        {"page.html", "http://h.example/", ""},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> address = PictureAddress(c.link, c.page);
        EXPECT_EQ(address.value_or(""), c.expected) << c.link << " on " << c.page;
    }
}

TEST(InternetLinks, NamesAndWhichOfThemCanBeStored) {
    EXPECT_EQ(PictureDisplayName("pic/a.jpg", LinkFromImage), "a.jpg");
    // A link from an anchor gets the "ﾘﾝｸ~" prefix; one from an image keeps just the last part of
    // the path.
    EXPECT_EQ(PictureDisplayName("big/c.jpg", LinkFromAnchor), "ﾘﾝｸ~c.jpg");
    EXPECT_EQ(PictureDisplayName("c.jpg", LinkFromImage), "c.jpg");
    // Escapes are decoded after the last "/" of the link is found.
    EXPECT_EQ(PictureDisplayName("pic/%E6%A1%9C.jpg", LinkFromImage), "桜.jpg");
    EXPECT_EQ(PictureDisplayName("..%2F..%2Fx.jpg", LinkFromImage), "../../x.jpg");
    EXPECT_EQ(PictureDisplayName("a%2x%.jpg", LinkFromAnchor), "ﾘﾝｸ~a%2x%.jpg");
    // Escaped bytes that are not UTF-8 are read as Shift_JIS: %8D%F7 becomes 桜.
    EXPECT_EQ(PictureDisplayName("%8D%F7.jpg", LinkFromImage), "桜.jpg"); // Shift_JIS bytes
    // A control character stays written as the page wrote it: a NUL would end a message.
    EXPECT_EQ(PictureDisplayName("passwd%00.jpg", LinkFromImage), "passwd%00.jpg");
    EXPECT_EQ(PictureDisplayName("a%0Ab.jpg", LinkFromImage), "a%0Ab.jpg");
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"a.jpg", true}, {"ﾘﾝｸ~写真 1.jpg", true}, {"", false},          {".", false},
                 {"..", false},   {"..\\x.jpg", false},     {"a\x01.jpg", false}, {"*.jpg", false},
                 {"a?.gif", false}, {".hidden.jpg", false}, {"../../x.jpg", false}};
    for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(WebPageText, PagesAreReadInTheirDeclaredCharacterSet) {
    const std::string japanese = "<img alt=\"写真\" src=\"a.jpg\">";
    // The same text in code page 932 bytes, for the cases without UTF-8.
    const std::string sjis = Cp932(japanese);
    struct Case {
        std::string bytes;
        std::string contentType;
        const char* what;
    } cases[] = {
        {japanese, "", "undeclared UTF-8"},
        {sjis, "", "undeclared code page 932"},
        {sjis, "text/html; charset=Shift_JIS", "declared by the server"},
        {"<meta charset=\"shift_jis\">" + sjis, "", "declared by a meta tag"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-31j\">" + sjis, "", "meta content"},
        {"\xEF\xBB\xBF" + japanese, "text/html; charset=Shift_JIS", "byte-order mark first"},
        {japanese, "text/html; charset=no-such-set", "unknown set"},
    };
    for (const Case& c : cases) {
        const std::string text = DecodeWebPage(c.bytes, c.contentType);
        EXPECT_NE(text.find(japanese), std::string::npos) << c.what << ": " << text;
    }
    // CharsetOf drops the blanks and quotes and lowercases the name; without a charset it returns
    // an empty string.
    EXPECT_EQ(CharsetOf("text/html; charset = \"EUC-JP\""), "euc-jp");
    EXPECT_EQ(CharsetOf("text/html"), "");
}

TEST(ControlInternet, ParseReportsEachNewValueOfTheAttributeOnce) {
    ControlInternet control;
    std::vector<std::pair<std::string, int16_t>> found;
    // Each new value is reported through Events.Parse together with the key passed to Parse.
    control.Events.Parse = [&](const std::string& link, int16_t key) { found.emplace_back(link, key); };
    const std::string page = "<IMG SRC=a.jpg><img src=b.gif><img Src=a.jpg><img src=A.jpg><a href=a.jpg>"
                             "<image src=c.jpg><img data-src=d.jpg>";
    // Tag and attribute names match in any case, but values are compared exactly, so A.jpg is new
    // while a second a.jpg is not; the image tag and data-src do not match.
    control.Parse(1, "http://h.example/", page, "img", "src");
    EXPECT_EQ(found, (std::vector<std::pair<std::string, int16_t>>{{"a.jpg", 1}, {"b.gif", 1}, {"A.jpg", 1}}));
    // DataBase keeps the reported values in the order they were found.
    EXPECT_EQ(control.DataBase(), (std::vector<std::string>{"a.jpg", "b.gif", "A.jpg"}));
    found.clear();
    // A second Parse starts from an empty DataBase: only the anchor's a.jpg is reported, with key
    // 0.
    control.Parse(0, "http://h.example/", page, "A", "HREF");
    EXPECT_EQ(found, (std::vector<std::pair<std::string, int16_t>>{{"a.jpg", 0}}));
    EXPECT_EQ(control.DataBase(), std::vector<std::string>{"a.jpg"});
}

} // namespace
} // namespace gb
