// The application object, offscreen: the guard on each way an event reaches
// code of ours, the error box, the title, the start-up show command, the
// fatal text, the locale-change watcher and the termination signals.
#include "rtl/Exception.h"
#include "rtl/X87.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/LocaleWatcher.h"
#include "vcl/qt/SystemSignals.h"
#include "tests/support/BoxWatchdog.h"
#include "tests/support/FakeLocale1.h"
#include "tests/support/QueuedEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <unistd.h>

using vcl::Application;

namespace {

using support::BoxSeen;

// A control that throws from inside Qt's event delivery, where only the
// application's backstop can catch it.
class ThrowingWidget : public QWidget {
public:
    QByteArray message = "'12a' n'est pas une valeur en virgule flottante correcte";
    bool throwOnPaint = false;
    // Counted before the throw, so a paint that fails counts too.
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { throw rtl::EConvertError(message.toStdString()); }
    void keyPressEvent(QKeyEvent*) override { throw rtl::EConvertError(message.toStdString()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        ++paints;
        if (throwOnPaint) {
            // Cleared before the throw, so the repaints that follow are normal. Otherwise they
            // would throw again and bring further boxes.
            throwOnPaint = false;
            throw rtl::EConvertError(message.toStdString());
        }
    }
};

// A test form: a field, a button whose click handler is guarded in our own
// frame (as the controls do), and a control that throws from its events.
class TestForm : public QWidget {
public:
    // The form owns its children: edit and button through the parent given, the thrower because
    // the layout puts it under the form. The pointers are valid as long as the form is.
    explicit TestForm(QWidget* owner = nullptr) : QWidget(owner) {
        setWindowTitle(QStringLiteral("Form1"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(QStringLiteral("12a"), this);
        button = new QPushButton(QStringLiteral("&Calcul"), this);
        thrower = new ThrowingWidget;
        // Without a focus policy that takes the keyboard the key test could not be sure of
        // reaching this widget.
        thrower->setFocusPolicy(Qt::StrongFocus);
        thrower->setMinimumSize(40, 20);
        layout->addWidget(edit);
        layout->addWidget(button);
        layout->addWidget(thrower);
        // The exception is caught inside the slot, so it does not travel through Qt's frames.
        // HandleException is called from within the catch block, while the exception is still the
        // current one.
        connect(button, &QPushButton::clicked, this, [this] {
            try {
                ++clicks;
                onClick();
            } catch (...) {
                Application->HandleException(nullptr);
            }
        });
        setGeometry(100, 100, 200, 120);
    }
    QLineEdit* edit;
    QPushButton* button;
    ThrowingWidget* thrower;
    int clicks = 0;
    // By default it complains about the field's text, which gives the box k12a as long as the
    // field holds "12a". The tests for other errors put their own function here.
    std::function<void()> onClick = [this] {
        throw rtl::EConvertError("'" + edit->text().toStdString() + "' n'est pas une valeur en virgule flottante correcte");
    };
};

// A main form of the component model with no stored definition: a plain
// sizeable window, its widget made by the Qt backend.
class TestMainForm : public vcl::TForm {
public:
    explicit TestMainForm(vcl::core::TComponent* owner) : vcl::TForm(owner) {
        SetCaption("Form1");
        SetLeft(100);
        SetTop(100);
        SetClientWidth(200);
        SetClientHeight(120);
    }
    // Asks the Qt backend for the widget behind the form. The component model owns it, so callers
    // must not delete it.
    QWidget* Widget() const { return vcl::qt::TQtControl::WidgetOf(this); }
};

QString Title() { return QString::fromStdString(Application->Title()); }

// The quoted text is isolated (U+2068 … U+2069) inside its apostrophes.
const QString k12a = QStringLiteral("'\u206812a\u2069' n'est pas une valeur en virgule flottante correcte.");

} // namespace

// Qt Test runs the private slots in the order they stand here, and a slot ending in _data fills
// the rows for the one of the same name. The order matters at the end: the last test terminates
// the application. Boxes are recorded in catcher_, which is shared by the tests and emptied after
// each.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt Test puts its own crash handler on SIGTERM; ours must answer it.
        vcl::InstallTerminationSignals();
    }
    // SIGALRM is not handled here, so after 60 seconds the system ends the process.
    void init() { ::alarm(60); } // the last resort against a hang
    void cleanup() {
        ::alarm(0);
        // The callback may hold references to locals of the test that set it, so it must not
        // outlive that test.
        catcher_.onBox = nullptr;
        catcher_.seen.clear();
    }

    void startUpLeavesExceptionsMaskedAndHintsOn() {
        // Bit 6 of the control word always reads as 1; precision, rounding and masks are what count.
        QCOMPARE(rtl::x87::ControlWord() & 0x0F3F, rtl::x87::kControlWord & 0x0F3F);
        QVERIFY(Application->ShowHint());
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
        // Nothing here sets a title. It comes from StartUp, and the application's name and the
        // owner window's caption have to agree with it.
        QCOMPARE(QCoreApplication::applicationName(), Title());
        QCOMPARE(Title(), QStringLiteral("tst_vcl_application"));
        QCOMPARE(vcl::qt::OwnerWindow()->windowTitle(), Title());
        QVERIFY(vcl::qt::StartupShowCommand() == vcl::core::TShowCommand::Normal);
    }

    // The title is what follows the last slash, up to the first dot. Its first character is kept
    // and the rest lowered: "dedivu.zad.2008.exe" gives "dedivu", "CalcIRG.exe" gives "Calcirg",
    // and a name that starts with a dot gives nothing.
    void titleFromPath_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("/usr/bin/irg2008") << QByteArray("/usr/bin/irg2008") << "irg2008";
        QTest::newRow("/opt/IRG2008.bin") << QByteArray("/opt/IRG2008.bin") << "Irg2008";
        QTest::newRow("/d/dedivu.zad.2008.exe") << QByteArray("/d/dedivu.zad.2008.exe") << "dedivu";
        QTest::newRow("/e/Impot/CalcIRG.exe") << QByteArray("/e/Impot/CalcIRG.exe") << "Calcirg";
        QTest::newRow("/x/.hidden") << QByteArray("/x/.hidden") << "";
        QTest::newRow("no slash: ABC") << QByteArray("ABC") << "Abc";
        QTest::newRow("/x/ÉTÉ.bin") << QByteArray("/x/ÉTÉ.bin") << QStringLiteral("Été");
        // The path is cut before the title is taken from it: of 1 + 299 characters 255 stay, the
        // slash and 254 letters, which give one A and 253 a.
        QTest::newRow("300 characters, cut at 255") << (QByteArray("/") + QByteArray(299, 'A'))
                                                    << "A" + QString(253, QLatin1Char('a'));
        // 254 slashes and the X fill the 255 bytes, so the two bytes of é fall behind the cut and
        // no half character remains.
        QTest::newRow("é across character 255") << (QByteArray(254, '/') + "Xé") << "X";
    }
    void titleFromPath() {
        QFETCH(QByteArray, path);
        QFETCH(QString, title);
        QCOMPARE(vcl::qt::TitleFromPath(path.toStdString()), title);
    }

    // The box for each kind of error, raised in a handler and handed over
    // from its catch block.
    void errorBox_data() {
        QTest::addColumn<int>("kind"); // 0 rtl, 1 std::exception, 2 anything else
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("text");
        // The message is given without its full stop, and the box adds it along with the isolates.
        QTest::newRow("12a") << 0 << QByteArray("'12a' n'est pas une valeur en virgule flottante correcte") << k12a;
        // An empty quote gets its pair of isolates all the same.
        QTest::newRow("empty field") << 0 << QByteArray("'' n'est pas une valeur en virgule flottante correcte")
                                     << QStringLiteral("'\u2068\u2069' n'est pas une valeur en virgule flottante correcte.");
        QTest::newRow("right-to-left override quoted")
            << 0 << QByteArray("'\u202E12a' n'est pas une valeur")
            << QStringLiteral("'\u2068\u202E12a\u2069' n'est pas une valeur.");
        // The U+2069 inside the quote would close the isolate the box has opened. A second U+2068
        // is put in front, so the inner end is matched and the override after it is still inside.
        QTest::newRow("quoted isolate end matched")
            << 0 << QByteArray("'a\u2069\u202Eb' n'est pas une valeur")
            << QStringLiteral("'\u2068\u2068a\u2069\u202Eb\u2069' n'est pas une valeur.");
        // The other way round: U+2067 opens an isolate that the text does not end, so one more
        // U+2069 goes in before the closing apostrophe.
        QTest::newRow("quoted isolate left open is closed")
            << 0 << QByteArray("'\u2067ab c' n'est pas une valeur")
            << QStringLiteral("'\u2068\u2067ab c\u2069\u2069' n'est pas une valeur.");
        // The quote reaches past the inner apostrophes, even the one followed by a blank, to the
        // one before " n'est pas".
        QTest::newRow("quote with apostrophes and blanks")
            << 0 << QByteArray("'l'a' b' n'est pas") << QStringLiteral("'\u2068l'a' b\u2069' n'est pas.");
        QTest::newRow("quoted text alone ends in '") << 0 << QByteArray("'x'") << QStringLiteral("'\u2068x\u2069'");
        // In these rows the full stop depends on the last character's code. Blank, apostrophe,
        // closing bracket, hyphen and full stop are 32, 39, 41, 45 and 46 and get none, while the
        // slash, 47, does.
        QTest::newRow("ends in .") << 0 << QByteArray("Fini.") << "Fini.";
        QTest::newRow("ends in )") << 0 << QByteArray("Valeur (x)") << "Valeur (x)";
        // A quote that does not start the message is left without isolates.
        QTest::newRow("ends in '") << 0 << QByteArray("Valeur 'x'") << "Valeur 'x'";
        QTest::newRow("ends in space") << 0 << QByteArray("Valeur ") << "Valeur ";
        QTest::newRow("ends in -") << 0 << QByteArray("Valeur -") << "Valeur -";
        QTest::newRow("ends in / (47)") << 0 << QByteArray("a/b/") << "a/b/.";
        QTest::newRow("ends in é") << 0 << QByteArray("Ressource TForm1 non trouvée")
                                   << QStringLiteral("Ressource TForm1 non trouvée.");
        // An empty message stays empty; no lone full stop is shown.
        QTest::newRow("empty message") << 0 << QByteArray() << "";
        QTest::newRow("markup shown as typed") << 0 << QByteArray("'<b>1</b>' faux")
                                               << QStringLiteral("'\u2068<b>1</b>\u2069' faux.");
        QTest::newRow("std::runtime_error") << 1 << QByteArray("boom") << "boom.";
        QTest::newRow("throw 42") << 2 << QByteArray() << "Erreur inconnue.";
    }
    void errorBox() {
        QFETCH(int, kind);
        QFETCH(QByteArray, message);
        QFETCH(QString, text);
        TestForm form;
        // Replaces the form's default handler. The references are to locals that live as long as
        // the form does, and the click below happens within that time.
        form.onClick = [&] {
            if (kind == 0)
                throw rtl::EConvertError(message.toStdString());
            if (kind == 1)
                throw std::runtime_error(message.toStdString());
            throw 42;
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The click runs the slot, the guard and the box before it returns, so the number of boxes
        // can be checked at once.
        form.button->click();
        QCOMPARE(catcher_.seen.size(), 1);
        const BoxSeen& box = catcher_.seen.first();
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, Title());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY(box.okOnly);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        // The format has to be plain, or a text such as <b>1</b> would be taken as markup.
        QCOMPARE(box.format, Qt::PlainText);
    }

    // A pasted text of any length: the box keeps the start of the text and the
    // whole end of the message, and every line can wrap.
    void errorBoxForAVeryLongText() {
        const std::string pasted(100000, '7');
        TestForm form;
        form.onClick = [&] { throw rtl::EConvertError("'" + pasted + "' n'est pas une valeur"); };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.button->click();
        QCOMPARE(catcher_.seen.size(), 1);
        const QString text = catcher_.seen.first().text;
        // 100000 digits come down to fewer than 1000 characters, break marks included.
        QVERIFY2(text.size() < 1000, qPrintable(QString::number(text.size())));
        QVERIFY(text.startsWith(QStringLiteral("'\u2068777")));
        QVERIFY(text.endsWith(QStringLiteral("\u2069' n'est pas une valeur.")));
        QVERIFY(text.contains(QChar(0x2026)));
        // Takes out the zero-width spaces that let lines wrap and splits at the ellipses. What
        // remains between two cuts is at most 300 characters with 30 to spare for the words around
        // it.
        QString withoutBreaks = text;
        withoutBreaks.remove(QChar(0x200B));
        for (const QString& run : withoutBreaks.split(QChar(0x2026)))
            QVERIFY(run.size() <= 300 + 30);
        QVERIFY(text.contains(QChar(0x200B)));
        // A short text gets neither ellipsis nor break marks: the result equals k12a to the
        // character.
        QCOMPARE(vcl::qt::ErrorBoxText(
                     QStringLiteral("'12a' n'est pas une valeur en virgule flottante correcte.")),
                 k12a);
    }

    // A right-to-left override in the quoted text turns only the quoted text
    // round: the box reads as the one for the text shown the same way.
    void quotedOverrideStaysInsideTheQuote() {
        // Draws the text as the box would show it, so the comparison is of pixels and not of the
        // characters, which differ.
        auto drawn = [](const QString& message) {
            QLabel label(vcl::qt::ErrorBoxText(message));
            label.setTextFormat(Qt::PlainText);
            // Fits the label to its text; texts of the same look then give pictures of the same
            // size.
            label.adjustSize();
            return label.grab().toImage();
        };
        const QString tail = QStringLiteral("' n'est pas une valeur en virgule flottante correcte.");
        // After U+202E "12a" is shown from right to left, as "a21". If the override reached beyond
        // the quote, the rest of the sentence would be turned round as well.
        const QImage overridden = drawn(QStringLiteral("'\u202E12a") + tail);
        QCOMPARE(overridden, drawn(QStringLiteral("'a21") + tail));
        // The counter-check: the order of the three characters does show in the picture.
        QVERIFY(overridden != drawn(QStringLiteral("'12a") + tail));
    }

    // Every way an event reaches our code: the box comes once, the loop goes
    // on, the window is active again and nothing was rolled back.
    void guardOnEachInputPath_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("click") << "click";
        QTest::newRow("Space on the button") << "space";
        QTest::newRow("Alt+C") << "alt+c";
        QTest::newRow("mouse press on a control") << "press";
        QTest::newRow("key on a control") << "key";
        QTest::newRow("paint") << "paint";
    }
    void guardOnEachInputPath() {
        QFETCH(QString, path);
        TestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Runs twice, so each path must leave the form ready for the same action again.
        auto act = [&] {
            if (path == "click") {
                QTest::mouseClick(form.button, Qt::LeftButton);
            } else if (path == "space") {
                form.button->setFocus();
                QTest::keyClick(form.button, Qt::Key_Space);
            } else if (path == "alt+c") {
                // The focus is in the field, not on the button, so the key has to reach the button
                // through the letter marked in its caption "&Calcul".
                form.edit->setFocus();
                QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
            } else if (path == "press") {
                QTest::mousePress(form.thrower, Qt::LeftButton);
                // The press has thrown by now. The release follows as it would from a real mouse
                // and must find the widget usable.
                QTest::mouseRelease(form.thrower, Qt::LeftButton);
            } else if (path == "key") {
                form.thrower->setFocus();
                QTest::keyClick(form.thrower, Qt::Key_A);
            } else {
                form.thrower->throwOnPaint = true;
                // update() only asks for a paint; the throw comes later from the event loop. That
                // is why the box is waited for below and not checked at once.
                form.thrower->update();
            }
        };
        act();
        QTRY_COMPARE(catcher_.seen.size(), 1);
        // The same text on each path: the thrower's message and the one the form builds from its
        // field are alike.
        QCOMPARE(catcher_.seen.first().text, k12a);
        QTRY_VERIFY(form.isActiveWindow());
        QCOMPARE(form.edit->text(), QStringLiteral("12a"));
        // A press that ends in an exception must not leave a widget holding the mouse.
        QVERIFY(QWidget::mouseGrabber() == nullptr);

        // The loop goes on: the same error gives the same box again.
        act();
        QTRY_COMPARE(catcher_.seen.size(), 2);
        QCOMPARE(catcher_.seen.at(1).text, k12a);
        QTRY_VERIFY(form.isActiveWindow());
        // Gives a late third box the chance to appear before the count is checked again.
        support::DeliverQueuedEvents();
        QCOMPARE(catcher_.seen.size(), 2);
        if (path == "paint") {
            // After two failed paints the widget must still be painted: the counter has to go up
            // with the flag now off.
            const int paints = form.thrower->paints;
            form.thrower->update();
            QTRY_VERIFY(form.thrower->paints > paints);
        }
    }

    void abortIsSilentAndReleasesTheMouse() {
        TestForm form;
        form.onClick = [&] {
            // Grabbed before the throw, so the check at the end shows that handling the exception
            // has released it.
            form.thrower->grabMouse();
            throw rtl::EAbort();
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.button->click();
        // A box put off to the event loop would come up here, before the list is checked for being
        // empty.
        support::DeliverQueuedEvents();
        QVERIFY(catcher_.seen.isEmpty());
        QVERIFY(QWidget::mouseGrabber() == nullptr);
    }

    void showCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("10 default") << 10 << true << false;
        QTest::newRow("1 normal") << 1 << true << false;
        QTest::newRow("3 maximised") << 3 << true << true;
        // A minimised start leaves the form itself hidden; what is minimised is the owner window
        // that stands for the application in the taskbar.
        QTest::newRow("7 minimised") << 7 << false << false;
    }
    void showCommand() {
        QFETCH(int, command);
        QFETCH(bool, shown);
        QFETCH(bool, maximised);
        TestMainForm* mainForm = nullptr;
        // Fills the pointer and makes the form the application's main form. No main form may be
        // left from an earlier row, so this test deletes its own at the end.
        Application->CreateForm(mainForm);
        QVERIFY(mainForm != nullptr);
        QCOMPARE(Application->MainForm(), mainForm);
        QWidget* owner = vcl::qt::OwnerWindow();
        // The launcher's number, decoded as at start-up.
        vcl::qt::SetStartupShowCommand(vcl::core::ShowCommandFrom(command));
        vcl::qt::ShowMainForm();
        // The command is kept for the whole process, so it goes back to Normal before later tests
        // show a main form.
        vcl::qt::SetStartupShowCommand(vcl::core::TShowCommand::Normal);
        QWidget* form = mainForm->Widget();
        QVERIFY(form != nullptr);

        QCOMPARE(form->isVisible(), shown);
        // Minimised once the window system has mapped the taskbar entry.
        QTRY_COMPARE(owner->isMinimized(), !shown);
        // Checked a second time, because the taskbar entry settles after the form and must not
        // have changed its visibility.
        QCOMPARE(form->isVisible(), shown);
        QCOMPARE(form->isMaximized(), maximised);
        if (shown) {
            QVERIFY(QTest::qWaitForWindowActive(form));
        } else {
            // Restored from the taskbar: the window comes up, normal and active.
            owner->showNormal();
            QTRY_VERIFY(form->isVisible());
            QVERIFY(!form->isMinimized());
            QVERIFY(QTest::qWaitForWindowActive(form));
        }
        // Minimising the window minimises the whole application; restoring
        // the taskbar entry brings the window back.
        form->showMinimized();
        // The state travels from the form to the owner window and back through events, so both
        // directions are waited for.
        QTRY_VERIFY(owner->isMinimized());
        QTRY_VERIFY(!form->isVisible());
        owner->showNormal();
        QTRY_VERIFY(form->isVisible());
        QVERIFY(!form->isMinimized());
        // Clears Application->MainForm() too, so the next row can create its own.
        delete mainForm;
        QCOMPARE(Application->MainForm(), nullptr);
        owner->hide();
        // The owner window lives on after the test. Hiding it does not reset its state, and a
        // leftover minimised flag would upset the next row's check.
        owner->setWindowState(Qt::WindowNoState);
    }

    void closingTheTaskbarEntryClosesTheMainWindow() {
        TestMainForm* mainForm = nullptr;
        Application->CreateForm(mainForm);
        vcl::qt::ShowMainForm();
        QWidget* form = mainForm->Widget();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The taskbar entry comes once the window has been painted.
        QTRY_VERIFY(vcl::qt::OwnerWindow()->isVisible());
        bool closeSeen = false;
        // Stands in for a form that refuses to close: the event is noted, ignored and kept from
        // the widget by returning true.
        struct Spy : QObject {
            bool* seen;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Close) {
                    *seen = true;
                    e->ignore(); // the form decides; here it stays open
                    return true;
                }
                return false;
            }
        } spy;
        spy.seen = &closeSeen;
        form->installEventFilter(&spy);
        // Closing the taskbar entry asks the form. As the form refuses, close() returns false and
        // the entry stays.
        QVERIFY(!vcl::qt::OwnerWindow()->close());
        QVERIFY(closeSeen);
        QVERIFY(vcl::qt::OwnerWindow()->isVisible());
        // Taken off before the form is deleted, so the filter sees nothing of its destruction.
        form->removeEventFilter(&spy);
        delete mainForm;
        vcl::qt::OwnerWindow()->hide();
    }

    // The text is a first line with the exception's type, the module and an address, then the
    // message. The address is eight hexadecimal digits for the rtl exception and zeros for the
    // other two kinds. The patterns are anchored at both ends, so extra text fails.
    void fatalText_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("pattern");
        const QString head = QStringLiteral("^Exception %1 dans le module tst_vcl_application à %2\\.\\n");
        const QString offset = QStringLiteral("[0-9A-F]{8}");
        QTest::newRow("form definition missing")
            << 0 << QByteArray("Ressource TForm1 non trouvée")
            << head.arg("EResNotFound", offset) + QStringLiteral("Ressource TForm1 non trouvée\\.$");
        QTest::newRow("ends in .") << 0 << QByteArray("Fini.") << head.arg("EResNotFound", offset) + "Fini\\.$";
        // Other than in the error box, a closing bracket gets a full stop here; in these rows a
        // message goes without one if it has its own or is empty.
        QTest::newRow("ends in )") << 0 << QByteArray("Valeur (x)")
                                   << head.arg("EResNotFound", offset) + "Valeur \\(x\\)\\.$";
        QTest::newRow("empty message") << 0 << QByteArray() << head.arg("EResNotFound", offset) + "$";
        QTest::newRow("std::runtime_error")
            << 1 << QByteArray("boom") << head.arg("std::runtime_error", "00000000") + "boom\\.$";
        QTest::newRow("throw 42") << 2 << QByteArray() << head.arg("int", "00000000") + "Erreur inconnue\\.$";
    }
    void fatalText() {
        QFETCH(int, kind);
        QFETCH(QByteArray, message);
        QFETCH(QString, pattern);
        // Keeps the thrown object alive after the catch block has ended, so FatalText can be
        // called outside it.
        std::exception_ptr error;
        try {
            if (kind == 0)
                throw rtl::EResNotFound(message.toStdString());
            if (kind == 1)
                throw std::runtime_error(message.toStdString());
            throw 42;
        } catch (...) {
            error = std::current_exception();
        }
        const QString text = vcl::qt::FatalText(error);
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
    }

    void fatalTextIsCutAt1023() {
        // The message alone is longer than the limit, so the cut falls inside it and the full stop
        // is lost: the text ends in x.
        const std::exception_ptr error = std::make_exception_ptr(rtl::EResNotFound(std::string(2000, 'x')));
        const QString text = vcl::qt::FatalText(error);
        QCOMPARE(text.size(), 1023);
        QVERIFY(text.endsWith(QLatin1Char('x')));
    }

    // The watcher on a private bus, with a stand-in for the locale service:
    // only the notices of the name's current owner count, and only while the
    // user's own locale was the system's.
    void localeWatcher_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("follows");
        QTest::newRow("user C, system C") << "C" << "LANG=C" << true;
        // The codeset may be spelled either way, utf8 or UTF-8, and still be the same locale.
        QTest::newRow("user fr_FR.utf8, system LANG=fr_FR.UTF-8") << "fr_FR.utf8" << "LANG=fr_FR.UTF-8" << true;
        // A service that reports no locale at all counts as C.
        QTest::newRow("user C, system without locale") << "C" << "" << true;
        QTest::newRow("user fr_FR.UTF-8, system C.UTF-8") << "fr_FR.UTF-8" << "LANG=C.UTF-8" << false;
        // LC_NUMERIC on its own is enough to make the system's locale differ from the user's.
        QTest::newRow("user C, system LC_NUMERIC=de_DE") << "C" << "LC_NUMERIC=de_DE.UTF-8" << false;
    }
    void localeWatcher() {
        QFETCH(QString, user);
        QFETCH(QString, system);
        QFETCH(bool, follows);
        QProcess daemon;
        // --nofork keeps the daemon a child of this process, so it can be ended below. It prints
        // the address of its bus on its first line.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!daemon.waitForStarted(5000))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        // Four connections, each with its own unique name on the bus, so that sender and owner can
        // be told apart.
        const QStringList names{"listen", "owner", "forger", "owner2"};
        {
            auto bus = [&](const QString& name) { return QDBusConnection::connectToBus(address, name); };
            QDBusConnection listen = bus("listen"), owner = bus("owner"), forger = bus("forger"), owner2 = bus("owner2");
            QVERIFY(listen.isConnected() && owner.isConnected() && forger.isConnected() && owner2.isConnected());
            // Declared before the watcher and used by two of the connections, which have to let go
            // of it before this block ends.
            support::FakeLocale1 service(system.isEmpty() ? QStringList() : QStringList{system});
            QVERIFY(owner.registerVirtualObject(QStringLiteral("/org/freedesktop/locale1"), &service));
            // Object first, name second: whoever reacts to the name's new owner already finds the
            // object there.
            QVERIFY(owner.registerService(QStringLiteral("org.freedesktop.locale1")));

            vcl::TLocaleWatcher watcher(listen, user);
            QVERIFY(watcher.Listening());
            // The answer about the system's locale comes in through the event loop, so it is
            // waited for.
            QTRY_VERIFY(watcher.SystemLocaleKnown());
            // The owner is known by its unique name, since that is what a signal carries as its
            // sender.
            QCOMPARE(watcher.Owner(), owner.baseService());
            QCOMPARE(watcher.Following(), follows);
            // Set up after the first answer, so it counts changes from here on.
            QSignalSpy spy(&watcher, &vcl::TLocaleWatcher::LocaleChanged);
            // The match rules go out without waiting for their answer; a round
            // trip on the same connection makes sure the bus has them.
            const QDBusMessage ping =
                QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                               QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
            QCOMPARE(listen.call(ping).type(), QDBusMessage::ReplyMessage);

            // Sends a signal as one of the connections and returns once this thread has dealt with
            // it. Without that a count of 0 would prove nothing, as the notice might still be
            // under way.
            auto notice = [&](QDBusConnection& from, const QString& interfaceName, const QStringList& locale) {
                QVERIFY(from.send(support::FakeLocale1::Notice(locale, interfaceName)));
                // Delivered in order: once this answer is back, the notice was seen.
                QCOMPARE(from.call(ping).type(), QDBusMessage::ReplyMessage);
                QCOMPARE(listen.call(ping).type(), QDBusMessage::ReplyMessage);
                // The bus thread has queued the notice for this thread by now.
                support::DeliverQueuedEvents();
            };
            const QString locale1 = QStringLiteral("org.freedesktop.locale1");
            // A forged notice, from a connection that does not own the name.
            notice(forger, locale1, {QStringLiteral("LANG=de_DE.UTF-8")});
            QCOMPARE(spy.size(), 0);
            // Another service's notice from the owner.
            notice(owner, QStringLiteral("org.freedesktop.hostname1"), {QStringLiteral("LANG=de_DE.UTF-8")});
            QCOMPARE(spy.size(), 0);
            notice(owner, locale1,
                   {QStringLiteral("LANG=fr_FR.UTF-8"), QStringLiteral("LC_NUMERIC=de_DE.UTF-8"), QStringLiteral("LC_TIME=C")});
            QTRY_COMPARE(spy.size(), follows ? 1 : 0);
            if (follows) {
                // The first argument is LC_NUMERIC and the second LANG; the LC_TIME entry of the
                // notice does not appear.
                QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("de_DE.UTF-8"));
                QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("fr_FR.UTF-8"));
            }
            // The name changes hands: the old owner is not believed any more.
            QVERIFY(owner.unregisterService(locale1));
            QVERIFY(owner2.registerVirtualObject(QStringLiteral("/org/freedesktop/locale1"), &service));
            QVERIFY(owner2.registerService(locale1));
            // The new owner has to be known before the next notices, or the check would depend on
            // which message came first.
            QTRY_COMPARE(watcher.Owner(), owner2.baseService());
            notice(owner, locale1, {QStringLiteral("LANG=de_DE.UTF-8")});
            QCOMPARE(spy.size(), follows ? 1 : 0);
            notice(owner2, locale1, {QStringLiteral("LANG=ar_DZ.UTF-8")});
            QTRY_COMPARE(spy.size(), follows ? 2 : 0);
            if (follows) {
                // A notice without LC_NUMERIC gives an empty first argument, not the value of the
                // notice before.
                QCOMPARE(spy.at(1).at(0).toString(), QString());
                QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("ar_DZ.UTF-8"));
            }
            // The service object is a local of this block, so both connections drop it before it
            // is destroyed.
            owner2.unregisterObject(QStringLiteral("/org/freedesktop/locale1"));
            owner.unregisterObject(QStringLiteral("/org/freedesktop/locale1"));
        }
        // Qt keeps a named connection until it is told to drop it. The next row uses the same
        // names with another bus and would otherwise be handed these old connections.
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    void localeWatcherWithoutBusOrService() {
        // No bus: nothing to listen to, and no error.
        vcl::TLocaleWatcher none(QDBusConnection(QStringLiteral("no such bus")), QStringLiteral("C"));
        // A name under which no connection was made gives one that is not connected.
        QVERIFY(!none.Listening());
        // The empty locale and POSIX are the same; the spelling of the codeset does not count, but
        // the codeset itself and the country do.
        QVERIFY(vcl::TLocaleWatcher::SameLocale("", "POSIX"));
        QVERIFY(vcl::TLocaleWatcher::SameLocale("fr_FR.UTF-8@euro", "fr_FR.utf8@euro"));
        QVERIFY(!vcl::TLocaleWatcher::SameLocale("C", "C.UTF-8"));
        QVERIFY(!vcl::TLocaleWatcher::SameLocale("fr_FR.UTF-8", "fr_BE.UTF-8"));
    }

    // Last: SIGTERM while the error box is open ends every loop, the box's too.
    void terminationSignalEndsTheBoxAndTheLoop() {
        TestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Turns null by itself when the box is deleted, so the check at the end does not touch a
        // deleted object.
        QPointer<QMessageBox> box;
        // Called while the box is up, so the signal arrives inside the box's own loop, nested in
        // the click.
        catcher_.onBox = [&](QMessageBox* b) {
            box = b;
            ::raise(SIGTERM);
        };
        form.button->click(); // returns once the box has gone
        QCOMPARE(catcher_.seen.size(), 1);
        // This state remains, so a test that needs a running event loop has to stand before this
        // one.
        QVERIFY(Application->Terminated());
        QVERIFY(box == nullptr || !box->isVisible());
    }

private:
    support::BoxWatchdog catcher_;
};

int main(int argc, char** argv) {
    // A platform set from outside is respected. The variable has to be there before StartUp, as Qt
    // reads it when the application object is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TApplication::StartUp(argc, argv);
    // Made after StartUp, because its member catcher_ deals with Qt widgets and their events.
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
