#include "base/interfacelanguage.h"
#include "shell/coverpicture.h"
#include "support/testmain.h"

// The launcher's cover draws its words in the interface's language and
// keeps them inside the picture.
class CoverPictureTest : public QObject
{
    Q_OBJECT
private slots:
    void wordsFollowTheLanguageAndStayInside();
};

namespace {
// Columns from the right edge inward that hold no word (white) pixel.
int clearColumnsOnTheRight(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235)
                return image.width() - 1 - x;
        }
    }
    return image.width();
}
}

void CoverPictureTest::wordsFollowTheLanguageAndStayInside()
{
    const QImage chinese = CoverPicture();
    QCOMPARE(chinese.size(), QSize(480, 220));
    QCOMPARE(int(InstallInterfaceLanguage(InterfaceLanguage::English)), int(InterfaceLanguage::English));
    const QImage english = CoverPicture();
    QCOMPARE(english.size(), chinese.size());
    QVERIFY(english != chinese);
    for (const QImage &picture : {chinese, english}) {
        const int clear = clearColumnsOnTheRight(picture);
        QVERIFY2(clear >= 20 && clear < picture.width(), qPrintable(QString::number(clear)));
    }
}

PATENTDL_TEST_MAIN(CoverPictureTest)
#include "tst_coverpicture.moc"
