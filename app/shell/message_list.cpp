/*
 * Views see only the announced prefix of the kept rows: rowCount, data and row removals all go by
 * announced_, so Announce reveals later rows in one insertion. Past kMostRows, DropOldest erases a
 * block of the oldest rows and keeps a first row counting them.
 */
#include "message_list.h"

#include <algorithm>

MessageList::MessageList(std::vector<QIcon> levelIcons, QObject* parent)
    : QAbstractTableModel(parent), levelIcons_(std::move(levelIcons)) {}

void MessageList::Append(Row row) {
    // Copied before the move, because the row is moved into the deque and its time then stamps the
    // count row.
    const QString time = row.time;
    rows_.push_back(std::move(row));
    if (Count() > kMostRows) DropOldest(time);
}

void MessageList::DropOldest(const QString& time) {
    const int first = dropped_ > 0 ? 1 : 0;  // the oldest message's row
    // The views are told of the rows they were shown; the others go unseen.
    const int shown = std::clamp(announced_ - first, 0, kDroppedAtOnce);
    if (shown > 0) beginRemoveRows({}, first, first + shown - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + kDroppedAtOnce);
    announced_ -= shown;
    if (shown > 0) endRemoveRows();
    dropped_ += kDroppedAtOnce;

    Row count{time, kDroppedLevel,
              QString("%1 older messages were dropped: the window keeps the last %2.").arg(dropped_).arg(kMostRows)};
    // The count row exists already, so it is rewritten in place.
    if (first == 1) {
        rows_.front() = std::move(count);
        if (announced_ > 0) emit dataChanged(index(0, TimeColumn), index(0, TextColumn));
    } else if (announced_ > 0) {
        beginInsertRows({}, 0, 0);
        rows_.push_front(std::move(count));
        ++announced_;
        endInsertRows();
    } else {
        rows_.push_front(std::move(count));
    }
}

void MessageList::Announce() {
    // Skips an empty insertion when nothing new was kept.
    if (announced_ == Count()) return;
    beginInsertRows({}, announced_, Count() - 1);
    announced_ = Count();
    endInsertRows();
}

QIcon MessageList::LevelIcon(int level) const {
    if (level < 0 || level >= static_cast<int>(levelIcons_.size())) return {};
    return levelIcons_[static_cast<size_t>(level)];
}

int MessageList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

int MessageList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant MessageList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= announced_) return {};
    const Row& row = At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return index.column() == TimeColumn ? row.time : row.text;
        case Qt::DecorationRole: {
            if (index.column() != TimeColumn) return {};
            QIcon icon = LevelIcon(row.level);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        default:
            return {};
    }
}

QVariant MessageList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == TimeColumn ? QString(" Time") : QString("Message");
}
