#pragma once

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>

// What a reader needs of a loaded page, taken in one script call and handed
// over as plain data. Texts are the elements' innerText with line breaks as
// CR LF.
struct DocumentSnapshot
{
    enum Part {
        ResultTable = 0x1, // the first table inside the "pagebody" element
        Anchors = 0x2,     // every A element: id and text
        Markup = 0x4,      // documentElement.outerHTML
        Inputs = 0x8,      // every INPUT element: name and type
    };
    Q_DECLARE_FLAGS(Parts, Part)

    struct Cell
    {
        QString text;
        bool hasLink = false; // the cell holds an A element
        QString linkText;     // of the first A element in the cell
        QString linkHref;     // its absolute address
    };
    struct Anchor
    {
        QString id;
        QString text;
    };
    struct Input
    {
        QString name; // the name attribute, empty when there is none
        QString type; // the element's type, as the page reports it ("text" when not given)
    };

    bool hasDocument = false;
    bool hasPagebody = false;
    bool hasTable = false;
    QList<QList<Cell>> tableRows; // rows of that table, each a list of cells
    QList<Anchor> anchors;        // in document order
    QString markup;
    QList<Input> inputs; // in document order
};
Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentSnapshot::Parts)

// The script that builds the snapshot's JSON text in the page.
QString DocumentSnapshotScript(DocumentSnapshot::Parts parts);
// Reads that JSON text; anything unreadable gives an empty snapshot.
DocumentSnapshot ParseDocumentSnapshot(const QByteArray &json);
// innerText breaks lines with LF (sometimes CR LF); the rules expect CR LF.
QString WithCrLfLineBreaks(const QString &text);
// The script that clicks the index-th A element of the document, as a user
// would, provided its id is still the given one. Answers true when clicked.
QString ClickAnchorScript(int index, const QString &id);

// One value for an INPUT element, by its position among the document's
// INPUT elements, written only while the element still has that name.
struct InputValue
{
    int index = -1;
    QString name;
    QString value;
    bool operator==(const InputValue &other) const
    {
        return index == other.index && name == other.name && value == other.value;
    }
};
// The script that writes the values and then clicks the INPUT element at
// clickIndex (-1: none). Answers true when it clicked.
QString FillInputsScript(const QList<InputValue> &values, int clickIndex);
// The script that clicks the element with the id, when there is one.
// Answers true when it clicked.
QString ClickElementScript(const QString &id);
