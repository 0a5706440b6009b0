/*
 * Lets the user send a report to a printer or to a file, and preview it first. The constructor
 * builds and connects the controls and then lists the printers. cmd_ok_Click either asks for a
 * save path and writes text or PDF, or hands a writer callback to m_printers. Every output path,
 * the preview included, draws through write_report. write_report prints the lines given by
 * set_lines when there are any, and otherwise the ledger report that m_request names. m_printers
 * is either context.printers or a CUPS list that this window owns.
 */
#include "windows/form_print.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "reports/print_request.h"
#include "reports/reports.h"
#include "windows/print/report_files.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

const QString text_filter = QStringLiteral("テキスト ファイル (*.txt)");
const QString all_files_filter = QStringLiteral("すべてのファイル (*)");
const QString pdf_filter = QStringLiteral("PDF ファイル (*.pdf)");

// The preview only shows the document: printing, page set-up and landscape would bypass the
// window's own choices and its failure messages.
void keep_preview_to_viewing(QPrintPreviewDialog& preview)
{
    // The actions are matched by text in the same translation context the dialog uses, so a
    // translated Qt still finds them; any action whose text differs stays visible.
    const QStringList hidden = {
        QCoreApplication::translate("QPrintPreviewDialog", "Print"),
        QCoreApplication::translate("QPrintPreviewDialog", "Page setup"),
        QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
        QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
    };
    for (QAction* action : preview.findChildren<QAction*>())
        if (hidden.contains(action->text()))
            action->setVisible(false);
}

// The typed name decides: "kakeibo.pdf" is a PDF whichever filter is shown; a name ending in
// neither ".pdf" nor ".txt" follows the filter.
bool is_pdf_name(const QString& path, const QString& filter)
{
    // The extension test ignores case, so "REPORT.PDF" is also a PDF.
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return true;
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return false;
    // Example: "kakeibo" saved under the PDF filter becomes a PDF, and under the text or all-files
    // filter it becomes text.
    return filter == pdf_filter;
}

}  // namespace

// m_own_printers is declared before m_printers, so it exists when m_printers binds to it. It stays
// null whenever context.printers is set, and that object must then outlive this window.
form_print::form_print(AppContext& context, const PrintRequest& request, QWidget* owner)
    : QDialog(owner),
      m_context(context),
      m_request(request),
      m_own_printers(context.printers ? nullptr : std::make_unique<CupsPrinters>()),
      m_printers(context.printers ? *context.printers : *m_own_printers)
{
    setWindowTitle(QStringLiteral("印刷"));

    frm_printer = new QGroupBox(QStringLiteral("プリンタ"), this);
    Label2 = new QLabel(QStringLiteral("名前："), frm_printer);
    cmb_printer = new QComboBox(frm_printer);
    // The combo is made wide enough for sixteen full-width characters in the dialog's own font,
    // whatever the font size.
    cmb_printer->setMinimumWidth(fontMetrics().horizontalAdvance(QString(16, QChar(u'あ'))));
    Label2->setBuddy(cmb_printer);
    Label1 = new QLabel(QStringLiteral("場所："), frm_printer);
    lbl_port = new QLabel(frm_printer);
    chk_file = new QCheckBox(QStringLiteral("ファイルに出力"), frm_printer);
    auto* printer_layout = new QGridLayout(frm_printer);
    printer_layout->addWidget(Label2, 0, 0);
    printer_layout->addWidget(cmb_printer, 0, 1);
    printer_layout->addWidget(Label1, 1, 0);
    printer_layout->addWidget(lbl_port, 1, 1);
    printer_layout->addWidget(chk_file, 2, 0, 1, 2);
    printer_layout->setColumnStretch(1, 1);

    frm_paper = new QGroupBox(QStringLiteral("用紙"), this);
    opt_a4 = new QRadioButton(QStringLiteral("A4"), frm_paper);
    opt_b5 = new QRadioButton(QStringLiteral("B5"), frm_paper);
    opt_a4->setChecked(true);
    auto* paper_layout = new QVBoxLayout(frm_paper);
    paper_layout->addWidget(opt_a4);
    paper_layout->addWidget(opt_b5);
    paper_layout->addStretch(1);

    cmd_ok = style::make_button(QStringLiteral("OK"), this);
    cmd_ok->setDefault(true);
    cmd_cancel = style::make_button(QStringLiteral("キャンセル"), this);
    cmd_preview = style::make_button(QStringLiteral("プレビュー"), this);

    auto* lower = new QHBoxLayout;
    lower->addWidget(frm_paper, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmd_ok);
    buttons->addWidget(cmd_cancel);
    buttons->addStretch(1);
    buttons->addWidget(cmd_preview);
    lower->addSpacing(style::spacing);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(frm_printer);
    layout->addLayout(lower);
    style::fix_dialog_size(this);
    // This runs only after every control exists, because each pointer in its table is
    // dereferenced.
    name_controls();

    // These are connected before fill_printers, so the preselection and the check of chk_file made
    // there already run the slots.
    connect(cmb_printer, &QComboBox::currentIndexChanged, this, &form_print::cmb_printer_Click);
    connect(chk_file, &QCheckBox::toggled, this, &form_print::chk_file_Click);
    connect(cmd_ok, &QPushButton::clicked, this, &form_print::cmd_ok_Click);
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmd_preview, &QPushButton::clicked, this, &form_print::cmd_preview_Click);

    fill_printers();
}

form_print::~form_print() = default;

void form_print::name_controls()
{
    const std::pair<QObject*, const char*> controls[] = {
        {frm_printer, "frm_printer"}, {Label2, "Label2"},       {cmb_printer, "cmb_printer"}, {Label1, "Label1"},
        {lbl_port, "lbl_port"},       {chk_file, "chk_file"},   {frm_paper, "frm_paper"},     {opt_a4, "opt_a4"},
        {opt_b5, "opt_b5"},           {cmd_ok, "cmd_ok"},       {cmd_cancel, "cmd_cancel"},   {cmd_preview, "cmd_preview"},
    };
    for (const auto& [control, name] : controls)
        control->setObjectName(QLatin1String(name));
}

// Text comes first and is therefore the filter the save dialog starts with; PDF comes last.
QString form_print::file_filters() { return text_filter + QStringLiteral(";;") + all_files_filter + QStringLiteral(";;") + pdf_filter; }

void form_print::fill_printers()
{
    // m_list is assigned before any addItem, because the first addItem already emits
    // currentIndexChanged, and cmb_printer_Click indexes m_list.
    m_list = m_printers.list();
    for (const PrinterEntry& printer : m_list.printers)
        cmb_printer->addItem(printer.name);
    if (m_list.printers.empty()) {
        lbl_port->setText(QStringLiteral("プリンタがありません"));
        // Checking the box runs chk_file_Click, which greys out the empty list; from then on
        // chk_file cannot be unchecked.
        chk_file->setChecked(true);
        return;
    }
    // Without a default printer the first one is taken, so that OK always has a printer.
    const int preselected = m_list.default_index >= 0 ? m_list.default_index : 0;
    // setCurrentIndex emits nothing when the index is already current, as 0 is after the first
    // addItem, so the label is filled by the direct call below.
    cmb_printer->setCurrentIndex(preselected);
    cmb_printer_Click(preselected);
}

void form_print::cmb_printer_Click(int index)
{
    // A cleared or empty combo reports -1, which leaves the label as it is.
    if (index < 0 || index >= static_cast<int>(m_list.printers.size()))
        return;
    lbl_port->setText(m_list.printers[static_cast<size_t>(index)].device_uri);
}

void form_print::chk_file_Click()
{
    // With no printers, an uncheck is undone at once. The setChecked emits toggled again, and that
    // nested call does the enabling.
    if (cmb_printer->count() == 0 && !chk_file->isChecked()) {
        chk_file->setChecked(true);
        return;
    }
    const bool to_printer = !chk_file->isChecked();
    cmb_printer->setEnabled(to_printer);
    lbl_port->setEnabled(to_printer);
    // 用紙 stays enabled: a file may be a PDF, whose pages it sizes.
}

Paper form_print::chosen_paper() const { return opt_a4->isChecked() ? Paper::a4 : Paper::b5; }

QString form_print::chosen_printer() const { return cmb_printer->currentText(); }

void form_print::write_report(OutputChannel& channel) const
{
    // Lines from set_lines are printed as they are, and the request is not used.
    if (m_lines) {
        for (const std::string& line : *m_lines)
            channel.print_line(line);
        return;
    }
    // The report is built anew at each call, so the preview and the final output each read the
    // ledger at the moment they run.
    print_report(m_context.ledger, m_request, channel);
}

std::optional<QString> form_print::file_save(const QString& path, const QString& filter)
{
    // Returns an error message, or nothing on success; only the PDF branch uses the paper choice.
    const ReportWriter write = [this](OutputChannel& channel) { write_report(channel); };
    if (is_pdf_name(path, filter))
        return write_report_pdf(path, chosen_paper(), write);
    return write_report_text(path, write);
}

void form_print::cmd_ok_Click()
{
    std::optional<QString> error;
    if (chk_file->isChecked()) {
        QString filter;
        // filter receives the filter the user left selected; is_pdf_name falls back on it for
        // names without a known extension.
        const QString path = m_context.dialogs.save_file(this, QStringLiteral("名前を付けて保存"), file_filters(), &filter);
        if (path.isEmpty()) {
            // A cancelled save dialog closes the print window too, with no output.
            reject();
            return;
        }
        error = file_save(path, filter);
    } else {
        // The printer is chosen by the name shown in the combo, not by an index; the writer runs
        // inside print, and the returned message is the only failure signal here.
        error = m_printers.print(chosen_printer(), chosen_paper(),
                                 [this](OutputChannel& channel) { write_report(channel); });
    }
    // Nothing was output: the window stays, so that another printer or a file can be chosen.
    if (error) {
        m_context.dialogs.message(this, *error, Dialogs::Icon::stop);
        return;
    }
    accept();
}

void form_print::cmd_preview_Click()
{
    // HighResolution lays out the preview at the device's resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    const QString name = chosen_printer();
    // The chosen printer's own margins when it is known to Qt; a plain page of the paper otherwise.
    if (!chk_file->isChecked() && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
    else
        printer.setOutputFormat(QPrinter::PdfFormat);
    // The paper size is applied after the device is chosen, so both branches preview A4 or B5
    // pages.
    set_up_report_page(printer, chosen_paper());

    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    preview.setProperty("help_section", QStringLiteral("print-preview"));
    keep_preview_to_viewing(preview);
    // A portrait page fills most of the screen's height.
    if (const QScreen* screen = this->screen()) {
        // Example: 1000 pixels of available height give an 850-pixel-high window 680 pixels wide,
        // a width to height of 4:5.
        const int height = screen->availableSize().height() * 85 / 100;
        preview.resize(height * 4 / 5, height);
    }
    // The preview asks for pages whenever it lays them out again; each request draws the whole
    // report through write_report, the same source OK uses.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* shown) {
        draw_report(*shown, [this](OutputChannel& channel) { write_report(channel); });
    });
    // printer and preview live in this call's frame, so the preview has to be finished before the
    // function returns.
    m_context.dialogs.run_modal(preview);
}

}  // namespace tavelo
