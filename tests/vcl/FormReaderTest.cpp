// The form reader on small definitions: every kind of value reaches its
// property, events reach the form's method, and every broken definition
// stops with an error that says where and what.
#include <QApplication>
#include <QTest>

#include "rtl/Exception.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FormReader.h"
#include "vcl/Forms.h"
#include "vcl/Resources.h"
#include "vcl/StdCtrls.h"

// Panel1 and Handler are declared to Qt's meta-object system, which makes them reachable by name
// at run time. That is how the names in the definition can be matched to this class without a
// table; without Q_PROPERTY or Q_INVOKABLE the member would be unknown there.
class TTestForm : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
public:
    using vcl::TForm::TForm;
    // Null until a component named Panel1 has been read, which the first test checks.
    vcl::TPanel* Panel1 = nullptr;
    QObject* sender = nullptr;
    int clicks = 0;
    Q_INVOKABLE void Handler(QObject* Sender) {
        ++clicks;
        sender = Sender;
    }
};

namespace {

// A form with one band, one label, one field and one button, in which `extra`
// is spliced into the button's object.
QByteArray Definition(const QByteArray& extra = {}) {
    return "object Form1: TTestForm\n"
           "  ClientWidth = 200\n"
           "  ClientHeight = 100\n"
           "  BorderStyle = bsDialog\n"
           "  Font.Height = -11\n"
           "  Font.Name = 'MS Sans Serif'\n"
           "  object Panel1: TPanel\n"
           "    Left = 0\n"
           "    Top = 0\n"
           "    Width = 200\n"
           "    Height = 100\n"
           "    Color = clNone\n"
           "    Hint = 'Realis'#233' Par : Vardelin'\n"
           "    ShowHint = True\n"
           "    object Label1: TLabel\n"
           "      Left = 5\n"
           "      Top = 7\n"
           "      Width = 150\n"
           "      Caption = 'l '#39'IRG'\n"
           "      FocusControl = Edit1\n"
           "      Font.Style = [fsBold, fsItalic]\n"
           "    end\n"
           "    object Edit1: TEdit\n"
           "      Left = $10\n"
           "      Top = -4\n"
           "      Text = 'It''s' + ' long'\n"
           "      TabOrder = 1\n"
           "    end\n"
           "    object Button1: TBitBtn\n"
           "      Caption = '&Go'\n"
           "      TabOrder = 0\n"
           "      OnClick = Handler\n" +
           extra +
           "    end\n"
           "  end\n"
           "end\n";
}

} // namespace

// The data slot and the test slot of the same name belong together: QTest fills the table from the
// first and runs the second once for each row.
class TestFormReader : public QObject {
    Q_OBJECT
private slots:
    void valuesReachTheirProperties() {
        TTestForm form;
        vcl::ReadForm(&form, Definition());
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QVERIFY(form.Panel1);
        QCOMPARE(form.Panel1->objectName(), QStringLiteral("Panel1"));
        QCOMPARE(form.Panel1->Hint(), QStringLiteral("Realisé Par : Vardelin"));
        QCOMPARE(form.Panel1->Color(), vcl::clNone);
        QCOMPARE(form.size(), QSize(200, 100));
        // findChild looks through all levels and matches both type and object name, so controls
        // inside the band are found from the form.
        auto* label = form.findChild<vcl::TLabel*>(QStringLiteral("Label1"));
        auto* edit = form.findChild<vcl::TEdit*>(QStringLiteral("Edit1"));
        auto* button = form.findChild<vcl::TBitBtn*>(QStringLiteral("Button1"));
        QVERIFY(label && edit && button);
        QCOMPARE(label->Caption(), QStringLiteral("l 'IRG"));
        QCOMPARE(label->Font()->Style(), vcl::TFontStyles(vcl::fsBold | vcl::fsItalic));
        // The label names Edit1 before that control is defined, so the reference can be resolved
        // only after more of the text has been read.
        QCOMPARE(label->FocusControl(), edit);
        // Loaded ran after the whole form: the label took its text's size.
        QVERIFY(label->width() != 150);
        // $10 is hexadecimal 16, and a negative place is accepted as it stands.
        QCOMPARE(edit->pos(), QPoint(16, -4));
        QCOMPARE(edit->Text(), QStringLiteral("It's long"));
        QVERIFY(edit->ShowHint());  // taken from the band
        // TabOrder, not creation, orders the cycle.
        QCOMPARE(form.TabCycle(), (QList<QWidget*>{button, edit}));
        // Click runs the OnClick bound by the reader, which shows that the name Handler led to
        // this form's method.
        button->Click();
        QCOMPARE(form.clicks, 1);
        QCOMPARE(form.sender, button);
    }

    void brokenDefinitions_data() {
        // The column names and types must agree with the QFETCH calls of the test. The message
        // column is a QString, into which QTest turns the plain literals as UTF-8, so the accents
        // survive.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QByteArray good = Definition();
        // The row is placed in the button's object, which is why most messages name Form1.Button1.
        auto spliced = [](const char* extra) { return Definition(extra); };
        QTest::newRow("Colour = clRed") << spliced("Colour = clRed\n")
            << "Erreur de lecture de Form1.Button1 : la propriété Colour n'existe pas";
        // objectName is a real property of each QObject, yet a definition may not set it; the
        // message is that of an unknown property.
        QTest::newRow("objectName = 'x'") << spliced("objectName = 'x'\n")
            << "Erreur de lecture de Form1.Button1 : la propriété objectName n'existe pas";
        // Font was found and the search failed inside it, so the message names Colour alone. A
        // wrong value, as in the Font.Style rows, is reported with the full path.
        QTest::newRow("Font.Colour = clRed") << spliced("Font.Colour = clRed\n")
            << "Erreur de lecture de Form1.Button1 : la propriété Colour n'existe pas";
        // Caption exists but is plain text, so there is nothing to go into after the dot.
        QTest::newRow("Caption.Text = 'x'") << spliced("Caption.Text = 'x'\n")
            << "Erreur de lecture de Form1.Button1 : la propriété Caption n'a pas de propriété Text";
        QTest::newRow("Color = clRouge") << spliced("Color = clRouge\n")
            << "Erreur de lecture de Form1.Button1 : valeur clRouge incorrecte pour la propriété Color";
        QTest::newRow("Font.Style = [fsGras]") << spliced("Font.Style = [fsGras]\n")
            << "Erreur de lecture de Form1.Button1 : valeur [fsGras] incorrecte pour la propriété Font.Style";
        // A set needs its brackets even for a single element.
        QTest::newRow("Font.Style = fsBold") << spliced("Font.Style = fsBold\n")
            << "Erreur de lecture de Form1.Button1 : valeur fsBold incorrecte pour la propriété Font.Style";
        // Text is not converted to a number; the quotes stay in the message and show why the value
        // was refused.
        QTest::newRow("Left = '5'") << spliced("Left = '5'\n")
            << "Erreur de lecture de Form1.Button1 : valeur '5' incorrecte pour la propriété Left";
        // 4294967296 is 2 to the 32nd, too large for 32 bits. The number itself is refused, so the
        // error carries a line and not a property.
        QTest::newRow("Left = 4294967296") << spliced("Left = 4294967296\n")
            << "Définition de fiche incorrecte, ligne 33 : nombre incorrect « 4294967296 »";
        QTest::newRow("TabStop = Yes") << spliced("TabStop = Yes\n")
            << "Erreur de lecture de Form1.Button1 : valeur Yes incorrecte pour la propriété TabStop";
        QTest::newRow("OnClick = Nowhere") << spliced("OnClick = Nowhere\n")
            << "Erreur de lecture de Form1.Button1 : la méthode Nowhere n'existe pas";
        // The method exists here but the event does not, the reverse of the row before.
        QTest::newRow("OnDblClick = Handler") << spliced("OnDblClick = Handler\n")
            << "Erreur de lecture de Form1.Button1 : l'événement OnDblClick n'existe pas";
        QTest::newRow("OnClick = 'Handler'") << spliced("OnClick = 'Handler'\n")
            << "Erreur de lecture de Form1.Button1 : l'événement OnClick attend un nom de méthode";
        // The path in the message is the form and the component's own name; the objects in between
        // are left out.
        QTest::newRow("object Panel9: TPanneau") << spliced("object Panel9: TPanneau\nend\n")
            << "Erreur de lecture de Form1.Panel9 : la classe TPanneau n'existe pas";
        // Names are unique over the whole form: the first Edit1 lies in Panel1 and the second in
        // Button1, and they still clash.
        QTest::newRow("object Edit1: TEdit twice") << spliced("object Edit1: TEdit\nend\n")
            << "Erreur de lecture de Form1.Edit1 : le nom Edit1 est déjà pris";
        // The replacement works in place, so it is done on a copy and `good` stays whole for the
        // rows below.
        QTest::newRow("FocusControl = Edit9")
            << QByteArray(good).replace("FocusControl = Edit1", "FocusControl = Edit9")
            << "Erreur de lecture de Form1.Label1 : le composant Edit9 n'existe pas";
        QTest::newRow("object Form1: TForm2") << QByteArray(good).replace("TTestForm", "TForm2")
            << "Erreur de lecture de Form1 : la définition est celle de TForm2, la fiche est de classe TTestForm";
        // The renamed band can still be built, but the form's published Panel1 is then left
        // without a component, and that is an error of the form.
        QTest::newRow("no Panel1") << QByteArray(good).replace("Panel1: TPanel", "Panel7: TPanel")
            << "Erreur de lecture de Form1 : le composant Panel1 manque";
        QTest::newRow("no last end") << good.left(good.lastIndexOf("end"))
            << "Définition de fiche incorrecte, ligne 35 : « end » manquant pour Form1";
        QTest::newRow("Caption = 'open") << spliced("Caption = 'open\n")
            << "Définition de fiche incorrecte, ligne 33 : chaîne non terminée";
        // The number is taken up to and including the dot, where it turns out wrong, so the
        // message shows "1." without the 5.
        QTest::newRow("Left = 1.5") << spliced("Left = 1.5\n")
            << "Définition de fiche incorrecte, ligne 33 : nombre incorrect « 1. »";
        QTest::newRow("Left = {00}") << spliced("Left = {00}\n")
            << "Définition de fiche incorrecte, ligne 33 : caractère inattendu « { »";
        QTest::newRow("Left 5") << spliced("Left 5\n")
            << "Définition de fiche incorrecte, ligne 33 : « = » attendu, 5 trouvé";
        // A closing bracket is a known sign, as sets use it, but no value can start with it; the
        // brace two rows up is not known at all.
        QTest::newRow("Left = ]") << spliced("Left = ]\n")
            << "Définition de fiche incorrecte, ligne 33 : valeur attendue, « ] » trouvé";
        // 1114112 is hexadecimal 110000, one more than the highest Unicode code point, 10FFFF.
        QTest::newRow("Caption = #1114112") << spliced("Caption = #1114112\n")
            << "Définition de fiche incorrecte, ligne 33 : caractère #1114112 incorrect";
        QTest::newRow("end end") << good + "end\n"
            << "Définition de fiche incorrecte, ligne 36 : texte après la fin de Form1";
        QTest::newRow("empty") << QByteArray()
            << "Définition de fiche incorrecte, ligne 1 : « object » attendu, la fin du texte trouvé";
    }

    void brokenDefinitions() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        TTestForm form;
        try {
            vcl::ReadForm(&form, text);
            // QFAIL records the failure and leaves the function, so a definition that is read
            // without complaint cannot pass unnoticed.
            QFAIL("read without error");
        } catch (const vcl::EReadError& e) {
            // The whole message is compared, so the place, the wording and the spacing are all
            // fixed by the table.
            QCOMPARE(QString::fromStdString(e.Message()), message);
        }
    }

    void missingDefinitionIsResNotFound() {
        TTestForm form;
        try {
            // The definition is looked for under the name of the form's class, and none is
            // supplied for TTestForm, so the search itself fails before anything is read.
            vcl::InitInheritedComponent(&form);
            QFAIL("found a definition that does not exist");
        } catch (const rtl::EResNotFound& e) {
            QCOMPARE(QString::fromStdString(e.Message()), QStringLiteral("Ressource TTestForm non trouvée"));
        }
    }
};

int main(int argc, char** argv) {
    // The forms are widgets, and Qt wants its application object before the first of them is made.
    QApplication app(argc, argv);
    TestFormReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "FormReaderTest.moc"
