/*
 * Builds the JavaScript that a browser pane runs on a page, and parses what it returns.
 * DocumentSnapshotScript puts four true/false arguments into one function, which gathers the
 * wanted parts and returns them as one JSON text. ParseDocumentSnapshot turns that text back into
 * a DocumentSnapshot and gives every visible text CRLF line breaks. ClickAnchorScript clicks, and
 * FillInputsScript writes a value, only where the element at the given index still has the
 * expected id or name attribute.
 */
#include "browser/documentsnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Runs in an isolated world, so page scripts that replace DOM methods do not
// change what is read.
const char *const SnapshotScriptBody = R"JS(
(function (wantTable, wantAnchors, wantMarkup, wantInputs) {
  var out = { doc: !!document.documentElement };
  if (wantTable) {
    var body = document.getElementById('pagebody');
    out.pagebody = !!body;
    var table = body ? body.getElementsByTagName('table')[0] : null;
    out.table = !!table;
    out.rows = [];
    if (table) {
      for (var i = 0; i < table.rows.length; ++i) {
        var row = table.rows[i], cells = [];
        for (var j = 0; j < row.cells.length; ++j) {
          var cell = row.cells[j];
          var link = cell.getElementsByTagName('a')[0];
          cells.push({ t: cell.innerText,
                       a: link ? { t: link.innerText, h: link.href || '' } : null });
        }
        out.rows.push(cells);
      }
    }
  }
  if (wantAnchors) {
    out.anchors = [];
    var all = document.getElementsByTagName('a');
    for (var k = 0; k < all.length; ++k)
      out.anchors.push({ id: all[k].id || '', t: all[k].innerText });
  }
  if (wantMarkup)
    out.markup = document.documentElement ? document.documentElement.outerHTML : '';
  if (wantInputs) {
    out.inputs = [];
    var inputs = document.getElementsByTagName('input');
    for (var m = 0; m < inputs.length; ++m)
      out.inputs.push({ n: inputs[m].getAttribute('name') || '', y: inputs[m].type || '' });
  }
  return JSON.stringify(out);
})(%1, %2, %3, %4)
)JS";

// Every visible text read from the JSON passes through here. A missing or non-string value gives
// empty text.
QString text(const QJsonValue &value)
{
    return WithCrLfLineBreaks(value.toString());
}

// The value is wrapped in a one-element compact JSON array. For the id x"y the array is ["x\"y"],
// and dropping its first and last bytes leaves "x\"y", a quoted and escaped literal ready to paste
// into a script.
QString jsString(const QString &value)
{
    // A JSON string is a JavaScript string literal.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}
}

QString DocumentSnapshotScript(DocumentSnapshot::Parts parts)
{
    // Each part becomes the literal true or false, filling %1 to %4 as the function's table,
    // anchors, markup and inputs arguments in that order.
    auto flag = [&](DocumentSnapshot::Part part) {
        return parts.testFlag(part) ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QString::fromLatin1(SnapshotScriptBody)
        .arg(flag(DocumentSnapshot::ResultTable), flag(DocumentSnapshot::Anchors), flag(DocumentSnapshot::Markup),
             flag(DocumentSnapshot::Inputs));
}

QString WithCrLfLineBreaks(const QString &text)
{
    QString unified = text;
    // The order matters: CRLF becomes LF, then a lone CR becomes LF, then every LF becomes CRLF.
    // So "a\r\nb\rc\nd" gives "a\r\nb\r\nc\r\nd"; turning LF into CRLF first would make the CRLF
    // into CR CR LF.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    unified.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return unified;
}

DocumentSnapshot ParseDocumentSnapshot(const QByteArray &json)
{
    DocumentSnapshot snapshot;
    // Invalid JSON, a non-object top value or {} gives an empty object, and so a default snapshot.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.isEmpty())
        return snapshot;
    // Missing flags read as false and missing arrays iterate as empty, so parts not asked for stay
    // empty.
    snapshot.hasDocument = root.value(QLatin1String("doc")).toBool();
    snapshot.hasPagebody = root.value(QLatin1String("pagebody")).toBool();
    snapshot.hasTable = root.value(QLatin1String("table")).toBool();
    for (const QJsonValue &rowValue : root.value(QLatin1String("rows")).toArray()) {
        QList<DocumentSnapshot::Cell> cells;
        for (const QJsonValue &cellValue : rowValue.toArray()) {
            const QJsonObject cellObject = cellValue.toObject();
            DocumentSnapshot::Cell cell;
            cell.text = text(cellObject.value(QLatin1String("t")));
            const QJsonValue link = cellObject.value(QLatin1String("a"));
            // A cell without a link carries "a": null, which is not an object, so hasLink and the
            // link fields keep their defaults.
            if (link.isObject()) {
                cell.hasLink = true;
                cell.linkText = text(link.toObject().value(QLatin1String("t")));
                // The address does not pass through text(), so its characters stay as the page
                // gave them.
                cell.linkHref = link.toObject().value(QLatin1String("h")).toString();
            }
            cells.append(cell);
        }
        snapshot.tableRows.append(cells);
    }
    for (const QJsonValue &anchorValue : root.value(QLatin1String("anchors")).toArray()) {
        const QJsonObject anchor = anchorValue.toObject();
        snapshot.anchors.append({anchor.value(QLatin1String("id")).toString(), text(anchor.value(QLatin1String("t")))});
    }
    // The markup is also kept as is, with no change to its line breaks.
    snapshot.markup = root.value(QLatin1String("markup")).toString();
    for (const QJsonValue &inputValue : root.value(QLatin1String("inputs")).toArray()) {
        const QJsonObject input = inputValue.toObject();
        snapshot.inputs.append(
            {input.value(QLatin1String("n")).toString(), input.value(QLatin1String("y")).toString()});
    }
    return snapshot;
}

QString ClickAnchorScript(int index, const QString &id)
{
    // The anchor's current id, with a missing id counted as empty, must equal the quoted id. The
    // function returns whether it clicked, and the integer index goes in unquoted.
    return QStringLiteral("(function () { var a = document.getElementsByTagName('a')[%1];"
                          " if (!a || (a.id || '') !== %2) return false; a.click(); return true; })()")
        .arg(index)
        .arg(jsString(id));
}

QString FillInputsScript(const QList<InputValue> &values, int clickIndex)
{
    // Each fill carries the input's index, its expected name attribute and the value. Serialising
    // them as JSON keeps quotes and line breaks in names and values valid as script data.
    QJsonArray fills;
    for (const InputValue &value : values)
        fills.append(QJsonObject{
            {QStringLiteral("i"), value.index}, {QStringLiteral("n"), value.name}, {QStringLiteral("v"), value.value}});
    const QString json = QString::fromUtf8(QJsonDocument(fills).toJson(QJsonDocument::Compact));
    // A fill whose index is past the end, or whose name attribute differs, is skipped without
    // notice. The click at clickIndex checks no name, and -1 or an index past the end returns
    // false.
    return QStringLiteral(
               "(function (fills, click) { var inputs = document.getElementsByTagName('input');"
               " fills.forEach(function (f) { var e = inputs[f.i];"
               " if (e && (e.getAttribute('name') || '') === f.n) e.value = f.v; });"
               " var c = click >= 0 ? inputs[click] : null; if (!c) return false; c.click(); return true; })(%1, %2)")
        .arg(json)
        .arg(clickIndex);
}

QString ClickElementScript(const QString &id)
{
    // Returns false when no element has the id; the id goes in through jsString as a quoted
    // literal.
    return QStringLiteral(
               "(function () { var e = document.getElementById(%1); if (!e) return false; e.click(); return true; })()")
        .arg(jsString(id));
}
