/*
 * Shows holdings: the bank total, a scrolled list of account balances, cash and their sum, plus a
 * wallet count that compares a typed cash amount with the ledger and can post the difference.
 * show_holdings reloads m_holdings from the ledger and resizes the scroll bar; aridaka_hyoji
 * copies the visible slice of accounts into a fixed set of label rows. show_difference reruns
 * whenever the typed amount changes, and a registered adjustment refreshes both. Enter in the cash
 * box registers the difference; Enter anywhere else clicks ＯＫ.
 */
#include "windows/form_aridaka.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "actions/entry_posting.h"
#include "ledger/cash_count.h"
#include "reports/print_request.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/models/cell_text.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Shared by the figure labels, the cash box and the balance column, so all amounts line up in one
// column.
constexpr int figure_width = 150;

QLabel* figure_label(QWidget* parent)
{
    QLabel* label = make_total_label(parent);
    label->setFixedWidth(figure_width);
    return label;
}

QString figure_text(int64_t amount) { return amount_text(amount, AmountMask::grouped); }

}  // namespace

form_aridaka::form_aridaka(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    Label1 = new QLabel(QStringLiteral("預金・貯金"), this);
    lbl_tyokin = figure_label(this);
    Label4 = new QLabel(QStringLiteral("内訳"), this);
    QWidget* accounts = build_accounts_box();
    vsc = new QScrollBar(Qt::Vertical, this);
    // One page of the scroll bar is one full screen of account rows.
    vsc->setPageStep(shown_accounts);
    Label2 = new QLabel(QStringLiteral("現　　金"), this);
    lbl_genkin = figure_label(this);
    Label3 = new QLabel(QStringLiteral("合　　計"), this);
    lbl_kei = figure_label(this);
    // Must come before the autoDefault loop and the object names below, because it creates
    // txt_temoto and cmd_syogo.
    QWidget* wallet = build_wallet_count();
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_ok = style::make_button(QStringLiteral("ＯＫ"), this);
    cmd_ok->setDefault(true);
    for (QPushButton* button : {cmd_syogo, cmd_print, cmd_ok})
        button->setAutoDefault(true);

    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(style::spacing);
    figures->setVerticalSpacing(style::spacing / 2);
    figures->addWidget(Label1, 0, 0);
    figures->addWidget(lbl_tyokin, 0, 1);
    figures->addWidget(Label4, 1, 0);
    figures->addWidget(accounts, 2, 0, 1, 2);
    figures->addWidget(vsc, 2, 2);
    figures->addWidget(Label2, 3, 0);
    figures->addWidget(lbl_genkin, 3, 1);
    figures->addWidget(make_rule(Qt::Horizontal, this), 4, 0, 1, 2);
    figures->addWidget(Label3, 5, 0);
    figures->addWidget(lbl_kei, 5, 1);
    figures->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addLayout(figures);
    layout->addSpacing(style::spacing);
    layout->addWidget(wallet);
    layout->addLayout(style::button_row({cmd_print, cmd_ok}));

    const std::pair<QObject*, const char*> names[] = {{vsc, "vsc"}, {txt_temoto, "txt_temoto"}, {cmd_syogo, "cmd_syogo"},
                                                      {cmd_print, "cmd_print"}, {cmd_ok, "cmd_ok"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    // The scroll value is the index of the first account shown.
    connect(vsc, &QScrollBar::valueChanged, this, [this](int value) { aridaka_hyoji(static_cast<int16_t>(value)); });
    // m_counted flips on the first edit; until then no difference is shown and nothing can be
    // registered.
    connect(txt_temoto, &AmountBox::amount_changed, this, [this] {
        m_counted = true;
        show_difference();
    });
    connect(cmd_syogo, &QPushButton::clicked, this, &form_aridaka::cmd_syogo_Click);
    connect(cmd_print, &QPushButton::clicked, this, &form_aridaka::cmd_print_Click);
    connect(cmd_ok, &QPushButton::clicked, this, &QWidget::close);

    // Fills the figures and sets the cash check's initial state before the window is shown.
    show_holdings();
    show_difference();
}

// Names on the left, balances on the right, a vertical rule between them.
QWidget* form_aridaka::build_accounts_box()
{
    QGridLayout* grid = make_table_grid(this);
    QWidget* box = grid->parentWidget();
    for (int i = 0; i < shown_accounts; ++i) {
        lbl_bank[i] = make_table_cell(Qt::AlignLeft, box);
        lbl_kin[i] = make_table_cell(Qt::AlignRight, box);
        grid->addWidget(lbl_bank[i], i, 0);
        grid->addWidget(lbl_kin[i], i, 2);
    }
    // One rule in column 1 spans every account row, between the names and the balances.
    grid->addWidget(make_rule(Qt::Vertical, box), 0, 1, shown_accounts, 1);
    // An account name holds at most 20 bytes: ten full-width characters.
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QString(10, QChar(u'銀'))) + 16);
    grid->setColumnMinimumWidth(2, figure_width);
    grid->setColumnStretch(0, 1);
    return box;
}

QWidget* form_aridaka::build_wallet_count()
{
    auto* group = new QGroupBox(QStringLiteral("現金照合"), this);
    txt_temoto = new AmountBox(m_context.dialogs, group);
    txt_temoto->setFixedWidth(figure_width);
    lbl_sagaku = figure_label(group);
    cmd_syogo = style::make_button(QStringLiteral("差額を登録"), group);
    style::set_least_button_size(cmd_syogo);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(style::spacing);
    auto* wallet_caption = new QLabel(QStringLiteral("手元の現金"), group);
    wallet_caption->setBuddy(txt_temoto);
    grid->addWidget(wallet_caption, 0, 0);
    grid->addWidget(txt_temoto, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("差　　額"), group), 1, 0);
    grid->addWidget(lbl_sagaku, 1, 1);
    grid->addWidget(cmd_syogo, 1, 2);
    grid->setColumnStretch(0, 1);
    return group;
}

void form_aridaka::show_holdings()
{
    m_holdings = holdings_rows(m_context.ledger);
    lbl_tyokin->setText(figure_text(m_holdings.bank_total));
    lbl_genkin->setText(figure_text(m_holdings.cash));
    lbl_kei->setText(figure_text(m_holdings.total));
    const int accounts = static_cast<int>(m_holdings.accounts.size());
    vsc->setEnabled(accounts > shown_accounts);
    // With three more accounts than rows, the range is 0 to 3; with fewer accounts it stays 0 and
    // the bar is disabled.
    vsc->setRange(0, std::max(0, accounts - shown_accounts));
    // Called explicitly because setRange does not redraw the rows when the value is unchanged, yet
    // the balances may have changed.
    aridaka_hyoji(static_cast<int16_t>(vsc->value()));
}

void form_aridaka::aridaka_hyoji(int16_t top)
{
    for (int i = 0; i < shown_accounts; ++i) {
        // Row index is top + i; negative or past-the-end rows are skipped.
        const size_t row = static_cast<size_t>(top + i);
        if (top + i < 0 || row >= m_holdings.accounts.size())
            continue;
        lbl_bank[i]->setText(utf8_text(m_holdings.accounts[row].name));
        lbl_kin[i]->setText(figure_text(m_holdings.accounts[row].balance));
    }
}

void form_aridaka::show_difference()
{
    const int64_t difference = cash_difference(m_context.ledger, txt_temoto->amount());
    // Stays blank until the user has typed an amount, even though the difference is always
    // computed.
    lbl_sagaku->setText(m_counted ? figure_text(difference) : QString());
    // A run that only looks shows the difference but cannot register it.
    cmd_syogo->setEnabled(m_counted && difference != 0 && m_context.read_only.empty());
}

void form_aridaka::cmd_print_Click()
{
    open_print_window(m_context, {report_holdings, 0, 0}, this);
}

void form_aridaka::cmd_syogo_Click()
{
    const Date today = m_context.clock.today();
    // An empty result means there is nothing to register, and the click does nothing.
    const std::optional<CashAdjustment> adjustment = cash_adjustment(m_context.ledger, txt_temoto->amount(), today);
    if (!adjustment)
        return;
    // A status other than ok is shown as a warning, and nothing is posted.
    if (adjustment->status != PostStatus::ok) {
        m_context.dialogs.message(this, QString::fromStdString(std::string(post_status_message(adjustment->status))),
                                  Dialogs::Icon::warning);
        return;
    }
    const QString question = QString::fromStdString(cash_adjustment_text(*adjustment)) + QStringLiteral("\nこれでいいですか？");
    // The user sees the adjustment's text and must confirm before anything is written.
    if (!confirm_entry_posting(m_context, this, question))
        return;
    StorageContext storage = m_context.storage();
    const ChangeResult result = count_wallet(storage, m_context.ledger, *adjustment);
    // When the change result requires the window to end, it closes without refreshing.
    if (tell_change_result(m_context, this, result) == PostingEnd::must_end) {
        close();
        return;
    }
    // The posted adjustment changes the cash and the difference, so both are reloaded.
    show_holdings();
    show_difference();
}

void form_aridaka::keyPressEvent(QKeyEvent* event)
{
    // Only Return and Enter are handled here; every other key goes to the base window.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        ViewWindow::keyPressEvent(event);
        return;
    }
    // Enter in the cash box registers only while the button is enabled, and never closes the
    // window.
    if (focusWidget() == txt_temoto) {
        if (cmd_syogo->isEnabled())
            cmd_syogo->click();
        return;
    }
    cmd_ok->click();
}

}  // namespace tavelo
