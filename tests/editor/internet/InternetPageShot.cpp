// Shows the Internet page with the pictures of a page listed, for looking at it as a
// person would (a test tool, not part of the program). Run under a display:
//   internet_page_shot [picture.png]
// With a file name it saves a picture of the page after a second and ends.
#include "editor/internet/InternetLinks.h"
#include "editor/internet/InternetPage.h"
#include "tests/common/WindowShot.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace gb;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    test::LookAsTheProgramDoes();
    InternetPage page({});
    page.setWindowTitle("インターネットから検索");
    page.resize(300, 440);
    page.TextAddress->setText("http://www.example.jp/album/index.html");
    page.SetSearchState(InternetPage::Searching);
    page.SetSearchState(InternetPage::Results);
    for (const char* link : {"pic/sakura.jpg", "pic/fuji.JPG", "img/logo.gif", "/photos/momiji.jpg"})
        page.Internet_Parse(link, LinkFromImage);
    for (const char* link : {"big/sakura.jpg", "big/fuji.JPG"}) page.Internet_Parse(link, LinkFromAnchor);
    page.ListParse->item(1)->setSelected(true);
    page.ListParse->item(3)->setSelected(true);
    page.show();
    return test::RunForShot(app, page, argc, argv);
}
