// add-appointment, add-task, add-contact, edit and delete. Each change,
// categories included, is one transaction; the OID is printed.
#include <ostream>

#include "pim/cli/commands.h"
#include "pim/cli/item_options.h"

namespace pim::cli {
namespace {

// Parses the options and requires exactly `positional` bare arguments: none for add, the OID for
// edit. Too many names the first extra one; too few can only happen for edit. On failure the exit
// status goes to *status and nullopt comes back.
std::optional<ParsedOptions> Parse(Context& context, const Args& args, const OptionSpec& optionSpec, size_t positional,
                                   int* status) {
    std::string error;
    auto options = ParseOptions(args, optionSpec, &error);
    if (!options) {
        *status = Fail(context, kExitUsage, error);
        return std::nullopt;
    }
    if (options->positional.size() != positional) {
        *status = Fail(context, kExitUsage,
                       options->positional.size() > positional ? "unexpected " + options->positional[positional]
                                                                : "an OID is needed");
        return std::nullopt;
    }
    return options;
}

// Adds the item's categories and stores it, all or nothing.
template <typename Item, typename Write>
int Save(Context& context, Item& item, Write write) {
    // The categories are registered and the item written in one transaction. The first failing
    // step skips the rest, leaving the transaction uncommitted, and its status becomes the exit
    // status.
    Transaction transaction = context.store.BeginTransaction();
    if (!transaction.active()) return Report(context, transaction.beginResult());
    PimResult result = context.store.AddCategories(item.categories);
    if (result.ok()) result = write(item);
    if (result.ok()) result = transaction.Commit();
    if (!result.ok()) return Report(context, result);
    // The OID is read from the item after the write, which takes it by reference, and is printed
    // only once the commit succeeded.
    context.out << item.oid << '\n';
    return kExitOk;
}

// Starts from a default item; a problem in the options exits 2 before the store is touched.
template <typename Item, typename Apply, typename Write>
int Add(Context& context, const Args& args, const OptionSpec& optionSpec, Apply apply, Write write) {
    int status = kExitOk;
    auto options = Parse(context, args, optionSpec, 0, &status);
    if (!options) return status;
    Item item;
    if (auto problem = apply(*options, Mode::Add, item)) return Fail(context, kExitUsage, *problem);
    return Save(context, item, write);
}

// Starts from the stored item the caller loaded, so apply changes only the fields named and the
// update writes the rest back as they were.
template <typename Item, typename Apply, typename Write>
int Edit(Context& context, const Args& args, const OptionSpec& optionSpec, Item item, Apply apply, Write write) {
    int status = kExitOk;
    auto options = Parse(context, args, optionSpec, 1, &status);
    if (!options) return status;
    if (auto problem = apply(*options, Mode::Edit, item)) return Fail(context, kExitUsage, *problem);
    return Save(context, item, write);
}

}  // namespace

int RunAddAppointment(Context& context, const Args& args) {
    return Add<Appointment>(context, args, AppointmentOptions(Mode::Add), ApplyAppointment,
                            [&](Appointment& a) { return context.store.AddAppointment(a); });
}

int RunAddTask(Context& context, const Args& args) {
    return Add<Task>(context, args, TaskOptions(Mode::Add), ApplyTask,
                     [&](Task& t) { return context.store.AddTask(t); });
}

int RunAddContact(Context& context, const Args& args) {
    return Add<Contact>(context, args, ContactOptions(Mode::Add), ApplyContact,
                        [&](Contact& c) { return context.store.AddContact(c); });
}

int RunEdit(Context& context, const Args& args) {
    if (args.empty()) return Fail(context, kExitUsage, "edit needs an OID");
    // The OID is parsed before the options, and its kind is read from the number itself to pick
    // the getter, the option set and the update.
    auto oid = ParseOid(args[0]);
    if (!oid) return Fail(context, kExitUsage, "not an OID: " + args[0]);
    std::string missing = "no item with OID " + args[0];
    // A known kind whose item is missing, or an OID of no kind, falls through to the "no item"
    // message; a category OID gets its own message.
    switch (KindOfOid(*oid)) {
        case PimKind::Appointment:
            if (auto a = context.store.GetAppointment(*oid))
                return Edit(context, args, AppointmentOptions(Mode::Edit), *a, ApplyAppointment,
                            [&](Appointment& item) { return context.store.UpdateAppointment(item); });
            break;
        case PimKind::Task:
            if (auto t = context.store.GetTask(*oid))
                return Edit(context, args, TaskOptions(Mode::Edit), *t, ApplyTask,
                            [&](Task& item) { return context.store.UpdateTask(item); });
            break;
        case PimKind::Contact:
            if (auto c = context.store.GetContact(*oid))
                return Edit(context, args, ContactOptions(Mode::Edit), *c, ApplyContact,
                            [&](Contact& item) { return context.store.UpdateContact(item); });
            break;
        case PimKind::Category: missing = "categories are changed with the categories command"; break;
        case PimKind::None: break;
    }
    return Fail(context, kExitUsage, missing);
}

int RunDelete(Context& context, const Args& args) {
    // Takes exactly one argument; the deleted OID is echoed on success.
    if (args.size() != 1) return Fail(context, kExitUsage, "delete takes one OID");
    auto oid = ParseOid(args[0]);
    if (!oid) return Fail(context, kExitUsage, "not an OID: " + args[0]);
    PimResult result = context.store.DeleteItem(*oid);
    if (!result.ok()) return Report(context, result);
    context.out << *oid << '\n';
    return kExitOk;
}

int RunCategories(Context& context, const Args& args) {
    // With no arguments, every category is listed as OID, tab, name.
    if (args.empty()) {
        auto categories = context.store.ListCategories();
        if (!categories) return Fail(context, kExitFailed, "cannot read the categories");
        for (const auto& c : *categories) context.out << c.oid << '\t' << LineText(c.name) << '\n';
        return kExitOk;
    }
    if (args.size() != 2 || (args[0] != "add" && args[0] != "delete"))
        return Fail(context, kExitUsage, "use: categories [add NAME | delete NAME]");
    // NAME is converted from UTF-8 to the store's UTF-16.
    std::u16string name = Utf8ToUtf16(args[1]);
    if (args[0] == "add") {
        PimResult result;
        // AddCategory returns the new OID, or nullopt with the reason in result.
        auto oid = context.store.AddCategory(name, &result);
        if (!oid) return Report(context, result);
        context.out << *oid << '\n';
        return kExitOk;
    }
    // The OID is looked up before the delete, as it cannot be found afterwards; a delete that
    // succeeds for a name with no OID prints nothing.
    auto oid = context.store.FindCategory(name);
    PimResult result = context.store.DeleteCategory(name);
    if (!result.ok()) return Report(context, result);
    if (oid) context.out << *oid << '\n';
    return kExitOk;
}

}  // namespace pim::cli
