#pragma once

// The draw-number lists of the entry window and the analysis window: their
// items are made when a view asks for them, so that a list costs the same
// whatever the draw numbers are.

#include <QAbstractListModel>
#include <climits>
#include <vector>

class DrawNumberModel : public QAbstractListModel {
 public:
  // The longest range listed number by number: a list view places its rows
  // in pixels held in an int, so that rows of up to 512 pixels still fit.
  static constexpr qint64 kMaxRangeRows = INT_MAX / 512;

  explicit DrawNumberModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // `top`, top − 1, ... 1 (nothing for top < 1).
  void setRange(qint64 top);
  // The given numbers, newest first (listed as they come).
  void setNumbers(std::vector<qint64> newestFirst);
  // A range down to 1 from `top` when a view can hold it; otherwise `top`
  // and then the `stored` numbers below it, newest first.
  void setRangeOr(qint64 top, const std::vector<qint64>& stored);
  void clearList();

  // True while the list holds every number from the top down to 1.
  bool isRange() const { return isRange_; }
  qint64 numberAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // A search for one exact text (how a combo box looks for an item) is
  // answered without going through the rows.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

 private:
  int rowOf(qint64 number) const;  // -1 when not listed
  bool isRange_ = true;
  bool descending_ = true;  // numbers_ newest first, as a rule
  qint64 top_ = 0;
  std::vector<qint64> numbers_;
};
