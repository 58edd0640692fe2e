// The Qt backend under the component model: the widgets made for a form read
// from a small definition mirror its controls (names, places, fonts, the
// label's buddy, the tab cycle), follow later changes, bring a click and the
// typed text back to the controls, and go away with the form. The reader
// itself, and every broken definition, are the core's tests' (vcl_core).
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QSettings>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "vcl/Application.h"
#include "vcl/core/FormReader.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/Forms.h"
#include "vcl/qt/Graphics.h"
#include "vcl/qt/HintWindow.h"

namespace {

using vcl::core::TControl;
using vcl::core::TObject;

// Stands in for the class named in kDefinition. Published() ties the names Panel1 and Handler in
// that text to a member and a method here, so the strings in the table, the text and the class
// have to agree. The other controls have no member and are looked up with Find.
class TTestForm : public vcl::TForm {
public:
    using vcl::TForm::TForm;
    // Null until ReadForm has read the definition, which sets it through the published table.
    vcl::core::TPanel* Panel1 = nullptr;
    TObject* sender = nullptr;
    int clicks = 0;
    void Handler(TObject* Sender) {
        ++clicks;
        sender = Sender;
    }
    // The table is static because its address is returned. It is built on the first call and
    // shared by later forms of this class.
    const vcl::TPublished* Published() const override {
        static const auto table = vcl::TPublished::Of<TTestForm>("TTestForm")
                                      .Field("Panel1", &TTestForm::Panel1)
                                      .Handler("Handler", &TTestForm::Handler);
        return &table;
    }
};

// Several values are written so that a wrong reading shows: $10 is hexadecimal for 16, #233 is é,
// #39 is an apostrophe, and 'It''s' + ' long' joins to "It's long". Label1 names Edit1 as its
// FocusControl before Edit1 is defined, and the TabOrder values run against the order of creation.
// Edit1 has no font, hint or length limit of its own, and the tests rely on that.
const char* const kDefinition = "object Form1: TTestForm\n"
                                "  Left = 30\n"
                                "  Top = 20\n"
                                "  ClientWidth = 200\n"
                                "  ClientHeight = 100\n"
                                "  BorderStyle = bsDialog\n"
                                "  Caption = 'Form1'\n"
                                "  Font.Height = -12\n"
                                "  Font.Name = 'MS Sans Serif'\n"
                                "  object Panel1: TPanel\n"
                                "    Width = 200\n"
                                "    Height = 100\n"
                                "    Hint = 'Realis'#233' Par : Vardelin'\n"
                                "    ShowHint = True\n"
                                "    object Label1: TLabel\n"
                                "      Left = 5\n"
                                "      Top = 7\n"
                                "      Caption = 'l '#39'IRG'\n"
                                "      FocusControl = Edit1\n"
                                "      Font.Height = -13\n"
                                "      Font.Style = [fsBold, fsItalic]\n"
                                "    end\n"
                                "    object Edit1: TEdit\n"
                                "      Left = $10\n"
                                "      Top = 40\n"
                                "      Width = 90\n"
                                "      Text = 'It''s' + ' long'\n"
                                "      TabOrder = 1\n"
                                "    end\n"
                                "    object Button1: TBitBtn\n"
                                "      Left = 110\n"
                                "      Top = 40\n"
                                "      Width = 80\n"
                                "      Height = 25\n"
                                "      Caption = '&Go'\n"
                                "      TabOrder = 0\n"
                                "      OnClick = Handler\n"
                                "    end\n"
                                "  end\n"
                                "end\n";

// The first control with the name decides: if it is not a T the result is null and the search
// stops. The controls looked up here sit inside Panel1, so Controls() has to list nested controls
// as well as the form's direct children.
template <class T>
T* Find(const vcl::TForm& form, const std::string& name) {
    for (TControl* c : form.Controls())
        if (c->Name() == name)
            return dynamic_cast<T*>(c);
    return nullptr;
}

// Null both when the control has no widget and when its widget is not a W, so callers check the
// result before using it.
template <class W = QWidget>
W* WidgetOf(const TControl* control) {
    return qobject_cast<W*>(vcl::qt::TQtControl::WidgetOf(control));
}

// A qt6ct colour scheme file's active colours, in QPalette's order of roles.
QPalette Qt6ctScheme(const char* file) {
    // A file that is missing or lacks the key gives an empty list, and the default palette then
    // comes back unchanged.
    QSettings scheme(QString::fromUtf8(file), QSettings::IniFormat);
    const QStringList colours = scheme.value(QStringLiteral("ColorScheme/active_colors")).toStringList();
    QPalette pal;
    // The position in the list is the role's number, so the first colour goes to WindowText and
    // the second to Button. Surplus colours are ignored and roles beyond the list keep their
    // default. setColor without a group sets the active, inactive and disabled groups alike.
    for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
        pal.setColor(static_cast<QPalette::ColorRole>(role), QColor(colours.at(role).trimmed()));
    return pal;
}

} // namespace

class TestBackend : public QObject {
    Q_OBJECT
private slots:
    void widgetsMirrorTheControls() {
        TTestForm form(nullptr);
        vcl::core::ReadForm(&form, kDefinition);
        auto* label = Find<vcl::TLabel>(form, "Label1");
        auto* edit = Find<vcl::TEdit>(form, "Edit1");
        auto* button = Find<vcl::core::TBitBtn>(form, "Button1");
        // QVERIFY leaves the test function on failure, so the pointers can be dereferenced below.
        QVERIFY(label && edit && button);
        // No window before the handles are made.
        QVERIFY(!form.HandleAllocated() && !edit->HandleAllocated());
        // One call on the form is enough: the widgets of the nested controls are expected to exist
        // afterwards too.
        form.CreateHandle();

        auto* window = WidgetOf(&form);
        QVERIFY(window && window->isWindow());
        QCOMPARE(window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(window->pos(), QPoint(30, 20));
        QCOMPARE(window->size(), QSize(200, 100));
        // bsDialog gives a window that cannot be resized, seen here as equal minimum and maximum
        // sizes.
        QCOMPARE(window->minimumSize(), window->maximumSize());

        auto* band = WidgetOf(form.Panel1);
        auto* shown = WidgetOf<QLabel>(label);
        auto* field = WidgetOf<QLineEdit>(edit);
        auto* push = WidgetOf<QPushButton>(button);
        QVERIFY(band && shown && field && push);
        QCOMPARE(band->parentWidget(), window);
        QCOMPARE(field->parentWidget(), band);
        QCOMPARE(field->objectName(), QStringLiteral("Edit1"));
        QCOMPARE(field->geometry(), QRect(edit->Left(), edit->Top(), edit->Width(), edit->Height()));
        // The check before compares widget with control; this one ties both to the definition,
        // where Left = $10 is 16.
        QCOMPARE(field->pos(), QPoint(16, 40));
        // The label's own font; the field takes its band's, which is the form's.
        QCOMPARE(shown->font().pixelSize(), 13);
        QVERIFY(shown->font().bold() && shown->font().italic());
        // Edit1 sets no font, so the form's Font.Height of -12 comes down through Panel1 as 12
        // pixels.
        QCOMPARE(field->font().pixelSize(), 12);
        QCOMPARE(shown->size(), QSize(label->Width(), label->Height()));
        QCOMPARE(shown->buddy(), field);
        QCOMPARE(field->text(), QStringLiteral("It's long"));
        // The definition sets no limit. A plain QLineEdit stops at 32767 characters, so the
        // backend has to raise that itself.
        QCOMPARE(field->maxLength(), INT_MAX);
        // The hint belongs to Panel1, not to Edit1, so the lookup has to go from the field to its
        // parent.
        QCOMPARE(vcl::qt::FindHintText(field), QStringLiteral("Realisé Par : Vardelin"));
        // TabOrder, not creation, orders the cycle.
        auto* peer = dynamic_cast<vcl::qt::TQtForm*>(window);
        QVERIFY(peer);
        // Button1 has TabOrder 0 and Edit1 has 1, so the button comes first although it was
        // created last. The label takes no place in the cycle.
        QCOMPARE(peer->TabCycle(), (QList<QWidget*>{push, field}));

        // Later changes reach the widgets.
        edit->SetText("18000");
        QCOMPARE(field->text(), QStringLiteral("18000"));
        label->SetCaption("A longer caption than before");
        QCOMPARE(shown->text(), QStringLiteral("A longer caption than before"));
        // The longer caption changes the label's own width, and the widget has to follow it.
        QCOMPARE(shown->width(), label->Width());
        form.SetCaption("Other");
        QCOMPARE(window->windowTitle(), QStringLiteral("Other"));
        button->SetEnabled(false);
        QVERIFY(!push->isEnabled());
        // Enabled again because click() on a disabled button does nothing, and the test clicks it
        // below.
        button->SetEnabled(true);
        edit->SetVisible(false);
        // isHidden() asks about the field itself, while isVisible() would also depend on its
        // window being shown.
        QVERIFY(field->isHidden());
        edit->SetVisible(true);

        // The user's input comes back to the controls.
        field->setText(QStringLiteral("typed"));
        // setText() emits textChanged but not textEdited, so the control has to learn of changes
        // made by code as well as by typing.
        QCOMPARE(edit->Text(), "typed");
        push->click();
        QCOMPARE(form.clicks, 1);
        // The handler receives the component, not the Qt widget.
        QCOMPARE(form.sender, button);
    }

    // Which palettes the desktop gives and which are high contrast: Qt's own
    // (no desktop) is left for the classic colours; no usual scheme, light or
    // dark, is taken for high contrast.
    void schemes_data() {
        // The column names and types have to match the QFETCH lines in schemes().
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("madeUp");
        QTest::addColumn<bool>("highContrast");
        const QPalette classic = QApplication::palette();
        QApplication::setPalette(QPalette()); // Qt's base palette again: no theme here
        const QPalette qtOwn = QApplication::palette();
        // The application's palette is shared by the whole run, so it is put back as soon as Qt's
        // own has been copied.
        QApplication::setPalette(classic);
        QTest::newRow("Qt's own, without a desktop") << qtOwn << true << false;
        QTest::newRow("the classic colours") << classic << false << false;
        // A row is added only if its file exists, so the number of rows depends on what the
        // machine has installed.
        for (const auto& [name, file, high] :
             {std::tuple{"qt6ct's simple", "/usr/share/qt6ct/colors/simple.conf", false},
              std::tuple{"qt6ct's darker", "/usr/share/qt6ct/colors/darker.conf", false},
              std::tuple{"qt6ct's waves", "/usr/share/qt6ct/colors/waves.conf", false},
              std::tuple{"high contrast, white on black", IRG_TEST_SOURCE_DIR "/e2e/high-contrast.conf", true}})
            if (QFile::exists(QString::fromUtf8(file)))
                QTest::newRow(name) << Qt6ctScheme(file) << false << high;
        // The seven-colour constructor has no argument for the button's text, so that role is set
        // separately to keep the palette to two colours.
        auto pair = [](QColor text, QColor back) {
            QPalette pal(text, back, back, back, back, text, back);
            pal.setColor(QPalette::Base, back);
            pal.setColor(QPalette::Button, back);
            pal.setColor(QPalette::ButtonText, text);
            return pal;
        };
        // By the usual luminance ratio, black on white is 21:1, yellow on black about 19.6:1 and
        // green on black about 15.3:1. The last is expected not to count as high contrast.
        QTest::newRow("black on white") << pair(Qt::black, Qt::white) << false << true;
        QTest::newRow("yellow on black") << pair(Qt::yellow, Qt::black) << false << true;
        QTest::newRow("green on black") << pair(Qt::green, Qt::black) << false << false;
    }
    // Runs once for each row of schemes_data().
    void schemes() {
        QFETCH(QPalette, palette);
        QFETCH(bool, madeUp);
        QFETCH(bool, highContrast);
        QCOMPARE(vcl::qt::IsMadeUpPalette(palette), madeUp);
        QCOMPARE(vcl::qt::IsHighContrastPalette(palette), highContrast);
    }

    // The desktop's colours changed while the window is open: the field
    // takes the new ones, and the plain colours give way once they are high
    // contrast.
    void newColoursWhileOpen() {
        TTestForm form(nullptr);
        vcl::core::ReadForm(&form, kDefinition);
        auto* label = Find<vcl::TLabel>(form, "Label1");
        // A colour of the label's own, set before the handle exists, shows below whether the
        // scheme overrides it.
        label->Font().SetColor(vcl::core::clRed);
        form.CreateHandle();
        auto* field = WidgetOf<QLineEdit>(Find<vcl::TEdit>(form, "Edit1"));
        auto* peer = dynamic_cast<vcl::qt::TQtControl*>(WidgetOf(label));
        QVERIFY(field && peer);
        const QPalette classic = QApplication::palette();
        QCOMPARE(peer->TextColor(), QColor(Qt::red));
        const QPalette contrast = Qt6ctScheme(IRG_TEST_SOURCE_DIR "/e2e/high-contrast.conf");
        QApplication::setPalette(contrast);
        QCoreApplication::processEvents(); // Qt posts the change to each widget
        QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), contrast.color(QPalette::Base));
        // The label's red gives way to the scheme's button text while high contrast is on.
        QCOMPARE(peer->TextColor(), contrast.color(QPalette::ButtonText));
        QCOMPARE(peer->BrushColor(), contrast.color(QPalette::Button));
        QApplication::setPalette(classic);
        QCoreApplication::processEvents();
        QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), classic.color(QPalette::Base));
        // Red returns, so the scheme only hid the label's colour and did not overwrite it.
        QCOMPARE(peer->TextColor(), QColor(Qt::red));
    }

    // The form's widgets go with it, inner ones first, whatever Qt would
    // delete on its own.
    void widgetsGoWithTheForm() {
        // QPointer turns null when its widget is destroyed. Both are declared outside the block so
        // that they outlive the form.
        QPointer<QWidget> window, field;
        {
            TTestForm form(nullptr);
            vcl::core::ReadForm(&form, kDefinition);
            form.CreateHandle();
            window = WidgetOf(&form);
            field = WidgetOf(Find<vcl::TEdit>(form, "Edit1"));
            // Proves the widgets existed, so that null after the block can only mean they were
            // deleted.
            QVERIFY(window && field);
        }
        QVERIFY(window.isNull());
        QVERIFY(field.isNull());
    }
};

int main(int argc, char** argv) {
    // Comes first because widgets need a running QApplication, and none is constructed here
    // directly.
    vcl::TApplication::StartUp(argc, argv);
    TestBackend test;
    // The result is the number of failed tests, so the exit code is zero only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "BackendTest.moc"
