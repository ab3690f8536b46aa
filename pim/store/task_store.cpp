// Tasks: dates as yyyymmdd integers, indexed separately for start and due.
#include "pim/pim_store.h"
#include "pim/recurrence.h"
#include "pim/store/sqlite_util.h"
#include "pim/store/item_rows.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// This order fixes the indices ReadTask uses, from oid at 0 to notes at 13.
constexpr const char* kColumns =
    "oid, subject, importance, start_date, due_date, complete, is_recurring, rrule, reminder_set, "
    "reminder_minutes, sensitivity, categories, uid, notes";

// Dates come back through DecodeDay from yyyymmdd integers; each flag is true for any nonzero
// value.
Task ReadTask(const Statement& row) {
    Task t;
    t.oid = static_cast<Oid>(row.Int(0));
    t.subject = row.Text16(1);
    t.importance = static_cast<int>(row.Int(2));
    t.startDate = DecodeDay(row.Int(3));
    t.dueDate = DecodeDay(row.Int(4));
    t.complete = row.Int(5) != 0;
    t.isRecurring = row.Int(6) != 0;
    t.rrule = row.Text(7);
    t.reminderSet = row.Int(8) != 0;
    t.reminderMinutes = static_cast<int>(row.Int(9));
    t.sensitivity = static_cast<int>(row.Int(10));
    t.categories = row.Text16(11);
    t.uid = row.Text(12);
    t.notes = row.Text16(13);
    return t;
}

// Any step result other than a row or done discards the partial list and gives nullopt, so a
// caller never sees a half-read result.
std::optional<std::vector<Task>> ReadAll(Statement& select) {
    std::vector<Task> tasks;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) tasks.push_back(ReadTask(select));
    if (rc != SQLITE_DONE) return std::nullopt;
    return tasks;
}

// Each date may be a real date or the no-date value; the rrule is checked only when it is set.
// Validation runs before any SQL.
PimResult Validate(const Task& t) {
    if (!IsValidDate(t.startDate) && !IsNoDate(t.startDate)) return {PimStatus::Invalid, "not a valid start date"};
    if (!IsValidDate(t.dueDate) && !IsNoDate(t.dueDate)) return {PimStatus::Invalid, "not a valid due date"};
    if (t.importance < kImportanceLow || t.importance > kImportanceHigh)
        return {PimStatus::Invalid, "importance must be 0, 1 or 2"};
    if (!t.rrule.empty() && !IsValidRrule(t.rrule)) return {PimStatus::Invalid, "not a valid RRULE: " + t.rrule};
    return PimResult::Ok();
}

// The column list leaves out oid and matches BindFields's parameters 1 to 13 in order.
constexpr ItemTable kTaskTable{"tasks", PimKind::Task, "task", "a task",
                                "subject, importance, start_date, due_date, complete, is_recurring, rrule, "
                                "reminder_set, reminder_minutes, sensitivity, categories, uid, notes"};

// A nonempty rrule marks the task as recurring even when isRecurring is false, so the stored
// is_recurring flag always agrees with a stored rule.
void BindFields(Statement& s, const Task& t) {
    s.Bind(1, t.subject);
    s.Bind(2, std::int64_t{t.importance});
    s.Bind(3, EncodeDay(t.startDate));
    s.Bind(4, EncodeDay(t.dueDate));
    s.Bind(5, std::int64_t{t.complete});
    s.Bind(6, std::int64_t{t.isRecurring || !t.rrule.empty()});
    s.Bind(7, t.rrule);
    s.Bind(8, std::int64_t{t.reminderSet});
    s.Bind(9, std::int64_t{t.reminderMinutes});
    s.Bind(10, std::int64_t{t.sensitivity});
    s.Bind(11, t.categories);
    s.Bind(12, t.uid);
    s.Bind(13, t.notes);
}

// Any adds no filter, so the query keeps just "WHERE 1" and the clauses that follow it.
const char* CompletionClause(Completion completion) {
    switch (completion) {
        case Completion::Incomplete: return " AND complete = 0";
        case Completion::Complete: return " AND complete <> 0";
        case Completion::Any: break;
    }
    return "";
}

// Caps the nesting of joins; a deeper tree makes ListTasksWhere return nullopt instead of reaching
// SQLite's parser.
constexpr int kMaxConditionDepth = 32;

bool AppendCondition(std::string& sql, const TaskDayCondition& condition, std::vector<std::int64_t>& bounds,
                     int depth);

// The operands of a join, separated by its operator; a join of the same kind
// among them needs no parentheses and is spliced in, so chains stay flat.
bool AppendOperands(std::string& sql, const TaskDayCondition& join, const std::vector<TaskDayCondition>& operands,
                    std::vector<std::int64_t>& bounds, int depth, bool& first) {
    for (const TaskDayCondition& operand : operands) {
        // Example: And(a, And(b, c)) is written as (a AND b AND c), not (a AND (b AND c)). Spliced
        // children keep the same depth, so a long chain of one kind does not count against the
        // limit.
        if (operand.kind == join.kind && !operand.children.empty()) {
            if (!AppendOperands(sql, join, operand.children, bounds, depth, first)) return false;
            continue;
        }
        // `first` is shared across the spliced levels, so a separator goes before every operand
        // except the first one of the whole flat list.
        if (!first) sql += join.kind == TaskDayCondition::Kind::And ? " AND " : " OR ";
        first = false;
        if (!AppendCondition(sql, operand, bounds, depth + 1)) return false;
    }
    return true;
}

// `condition` as SQL over the day columns, each bound a parameter appended to
// `bounds`; false when it nests deeper than SQLite's parser takes.
bool AppendCondition(std::string& sql, const TaskDayCondition& condition, std::vector<std::int64_t>& bounds,
                     int depth = 0) {
    // Each Compare appends its bound and refers to it by its 1-based position. The first becomes
    // "start_date <= ?1", the next "due_date >= ?2", matching the Bind loop in ListTasksWhere.
    switch (condition.kind) {
        case TaskDayCondition::Kind::True: sql += "1"; return true;
        case TaskDayCondition::Kind::Compare:
            sql += condition.day == TaskDayCondition::Day::Start ? "start_date" : "due_date";
            sql += condition.atMost ? " <= ?" : " >= ?";
            bounds.push_back(EncodeDay(condition.bound));
            sql += std::to_string(bounds.size());
            return true;
        case TaskDayCondition::Kind::And:
        case TaskDayCondition::Kind::Or: {
            // An empty And is true and an empty Or is false, the identity of each operator.
            if (condition.children.empty()) {
                sql += condition.kind == TaskDayCondition::Kind::And ? "1" : "0";
                return true;
            }
            if (depth >= kMaxConditionDepth) return false;
            sql += '(';
            bool first = true;
            if (!AppendOperands(sql, condition, condition.children, bounds, depth, first)) return false;
            sql += ')';
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::vector<Task>> PimStore::ListTasks(Completion completion, ListOrder order) {
    std::lock_guard lock(mutex_);
    // Unsorted reads the table in its own order, with no sort and no index
    // lookup of each row.
    Statement all(*cache_, std::string("SELECT ") + kColumns + " FROM tasks WHERE 1" + CompletionClause(completion) +
                           (order == ListOrder::Sorted ? " ORDER BY start_date, due_date, oid" : ""));
    return ReadAll(all);
}

std::optional<std::vector<Task>> PimStore::ListTasksWhere(Completion completion, const TaskDayCondition& days) {
    // Only the tree's shape is SQL text: its days are bound, so the statement
    // is prepared once for every range of the same shape. The completion
    // comes first: a row it rules out skips the day comparisons.
    std::string sql = std::string("SELECT ") + kColumns + " FROM tasks WHERE 1" + CompletionClause(completion) + " AND ";
    std::vector<std::int64_t> bounds;
    // The SQL needs no store state, so it is built before the lock is taken. A tree that is too
    // deep gives nullopt without touching the database.
    if (!AppendCondition(sql, days, bounds)) return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement select(*cache_, sql);
    // Parameter i+1 takes bounds[i], the number that AppendCondition wrote into the text for it.
    for (size_t i = 0; i < bounds.size(); ++i) select.Bind(static_cast<int>(i + 1), bounds[i]);
    return ReadAll(select);
}

// BETWEEN includes both ends: a range from 20240101 to 20240131 takes tasks dated on the 1st and
// on the 31st. StartOrDue reuses ?1 and ?2 in both tests.
std::optional<std::vector<Task>> PimStore::QueryTasks(const TaskQuery& query) {
    const char* dates = "";
    switch (query.match) {
        case TaskDateMatch::Start: dates = "start_date BETWEEN ?1 AND ?2"; break;
        case TaskDateMatch::Due: dates = "due_date BETWEEN ?1 AND ?2"; break;
        case TaskDateMatch::StartOrDue:
            dates = "(start_date BETWEEN ?1 AND ?2 OR due_date BETWEEN ?1 AND ?2)";
            break;
    }
    std::lock_guard lock(mutex_);
    Statement select(*cache_, std::string("SELECT ") + kColumns + " FROM tasks WHERE " + dates +
                              CompletionClause(query.completion) + " ORDER BY start_date, due_date, oid");
    select.Bind(1, EncodeDay(query.from));
    select.Bind(2, EncodeDay(query.to));
    return ReadAll(select);
}

// An oid outside the task range is refused before any locking or query.
std::optional<Task> PimStore::GetTask(Oid oid) {
    if (KindOfOid(oid) != PimKind::Task) return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement one(*cache_, std::string("SELECT ") + kColumns + " FROM tasks WHERE oid = ?1");
    one.Bind(1, static_cast<std::int64_t>(oid));
    auto tasks = ReadAll(one);
    // A failed read and a missing row both give nullopt.
    if (!tasks || tasks->empty()) return std::nullopt;
    return std::move(tasks->front());
}

PimResult PimStore::AddTask(Task& item) {
    if (PimResult valid = Validate(item); !valid) return valid;
    return InsertRow(kTaskTable, [&](Statement& row) { BindFields(row, item); }, nullptr, &item.oid);
}

PimResult PimStore::UpdateTask(const Task& item) {
    // An oid of another kind reports not found, so no other kind's table is written.
    if (KindOfOid(item.oid) != PimKind::Task) return NotFound(item.oid);
    if (PimResult valid = Validate(item); !valid) return valid;
    return UpdateRow(kTaskTable, item.oid, [&](Statement& row) { BindFields(row, item); }, nullptr);
}

PimResult PimStore::DeleteTask(Oid oid) { return DeleteRow(kTaskTable, oid); }

}  // namespace pim
