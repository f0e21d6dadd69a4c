#ifndef INVOICEREGISTERMODEL_H
#define INVOICEREGISTERMODEL_H

#include "core/newestfirst.h"

#include <QAbstractTableModel>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QVector>

class QAbstractItemView;

// The rows of the invoice register, newest first: a load reads the first
// page, the view's scrolling the next ones, each from the date index.
class InvoiceRegisterModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColDate, ColInvoiceNo, ColCustomer, ColItems, ColTotal, ColAction, ColumnCount };
    static constexpr int InvoiceIdRole = Qt::UserRole + 1;

    explicit InvoiceRegisterModel(QObject *parent = nullptr);

    // Rows read at a time.
    static constexpr int kPageRows = 256;

    // The statement of the register's first page (for timing it on its own).
    static QString registerQuery();

    // Reads the register again from its newest row: the first page of
    // sales_ledgers rows, newest first. False when the query failed (the
    // register is then empty). The item text is read for the first rows at
    // once and for the others when they are first shown.
    bool reload();
    void clear();
    // True until the first load, and when a sale, memo or return was posted
    // or the sales ledger changed its rows since the last load.
    bool isStale() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    int invoiceIdAt(int row) const;

private:
    struct Row
    {
        int id = 0;
        QString date;
        QString invoiceNo;
        QString customer;
        QString items; // read with its block
        double total = 0.0;
    };
    struct Stamp
    {
        quint64 generation = 0;
        qint64 lastId = -1;
        qint64 count = -1;
        bool operator==(const Stamp &o) const
        {
            return generation == o.generation && lastId == o.lastId && count == o.count;
        }
    };
    static Stamp currentStamp();
    // Reads the item text of the block of rows holding `row`; false when the
    // query failed.
    bool loadItems(int row) const;
    // Appends the next page of rows; false when a statement failed.
    bool readPage(QVector<Row> *rows);

    mutable QVector<Row> m_rows; // items filled in as blocks are shown
    mutable QVector<bool> m_blockLoaded;
    bool m_loaded = false;
    Stamp m_stamp;
    NewestFirstCursor m_cursor;
};

// Paints the two row actions ("Print Invoice", "WhatsApp PDF") in the
// action column instead of a widget per row, and turns clicks on them into
// signals carrying the row's invoice id.
class InvoiceActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Action { NoAction = -1, PrintAction = 0, WhatsAppAction = 1 };
    static constexpr int ButtonWidth = 118;
    static constexpr int ButtonHeight = 30;
    static constexpr int ButtonSpacing = 6;
    static constexpr int ColumnWidth = 255;
    static constexpr int RowHeight = 44;

    explicit InvoiceActionDelegate(QAbstractItemView *view);

    // Where a button sits within its action cell.
    static QRect buttonRect(const QRect &cell, Action action);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void printRequested(int invoiceId);
    void whatsAppRequested(int invoiceId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hit
    {
        int row = -1;
        Action action = NoAction;
        bool operator==(const Hit &o) const { return row == o.row && action == o.action; }
        bool operator!=(const Hit &o) const { return !(*this == o); }
    };
    Hit hitAt(const QPoint &pos) const;
    void setHover(const Hit &hit);
    void repaintRow(int row);

    QAbstractItemView *m_view;
    Hit m_hover;
    Hit m_pressed;
};

#endif // INVOICEREGISTERMODEL_H
