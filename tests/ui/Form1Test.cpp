// The calculator's window as the user meets it, offscreen.
#include <QApplication>
#include <QTest>

#include "ui/Unit1.h"
#include "vcl/Application.h"

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        vcl::Application->CreateForm(Form1);
        QVERIFY(Form1);
    }

    void layoutAsStored() {
        QCOMPARE(Form1->size(), QSize(273, 192));
        QCOMPARE(Form1->Panel2->geometry(), QRect(0, 40, 273, 72));
        QCOMPARE(Form1->Edit1->Text(), QStringLiteral("0.00"));
        QCOMPARE(Form1->Label3->Caption(), QStringLiteral("0.00"));
        qDebug() << Form1->Label1->geometry() << Form1->Label2->geometry() << Form1->Label3->geometry()
                 << Form1->Edit1->geometry();
    }
};

int main(int argc, char** argv) {
    vcl::TApplication::StartUp(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "Form1Test.moc"
