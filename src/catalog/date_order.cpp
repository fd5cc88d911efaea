/*
 * Packs a date text into an integer whose numeric order is calendar order, 0 for a rejected text,
 * and picks row positions by those integers, so rows with rejected dates end up behind the dated
 * ones.
 */
#include "catalog/date_order.h"

namespace catalog {

namespace {
bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
// Expects digits only, so parseDate runs digits() first; it passes at most four characters, which
// cannot overflow v.
int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}
bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
}  // namespace

std::int32_t parseDate(std::string_view t) {
  if (t.size() != 10 || t[2] != '.' || t[5] != '.') return 0;
  const std::string_view d = t.substr(0, 2), m = t.substr(3, 2), y = t.substr(6, 4);
  if (!digits(d) || !digits(m) || !digits(y)) return 0;
  const int day = number(d), month = number(m), year = number(y);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return 0;
  // 29.02.2024 gives 28 + 1 and passes as 20240229; 29.02.2023 gives 28 and is rejected.
  const int last = kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
  if (day > last) return 0;
  return year * 10000 + month * 100 + day;
}

std::vector<size_t> newestFirst(const std::vector<std::int32_t>& dates) {
  constexpr std::int32_t kBase = 19750209;
  std::vector<bool> taken(dates.size(), false);
  std::vector<size_t> order;
  order.reserve(dates.size());
  for (size_t round = 0; round < dates.size(); ++round) {
    std::int32_t best = kBase;
    size_t choice = dates.size();
    // The strict comparison lets the first of equal dates win, which keeps their order.
    for (size_t i = 0; i < dates.size(); ++i)
      if (!taken[i] && dates[i] > best) {
        best = dates[i];
        choice = i;
      }
    // No choice means that no row left is later than kBase, so the first untaken one follows.
    // Dates {0, 20200101, 20210101} give the order 2, 1, 0.
    if (choice == dates.size())
      for (size_t i = 0; i < dates.size(); ++i)
        if (!taken[i]) {
          choice = i;
          break;
        }
    taken[choice] = true;
    order.push_back(choice);
  }
  return order;
}

}  // namespace catalog
