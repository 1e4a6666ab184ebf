// Notifications shown on a session bus of the test's own, to a notification
// service of its own that records what it is asked to show.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/log/Log.h"
#include "platform/native/LocalNotifications.h"
#include "support/StandinRig.h"
#include "support/TempDir.h"

using platform::data::Value;
using platform::native::LocalNotifications;

namespace {

// GLib checks calls and replies against this description, so the values returned in onCall must
// match the "out" types here: one u for Notify, one as for GetCapabilities and four s for
// GetServerInformation.
const char* INTROSPECTION = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

// A session bus (dbus-daemon) and a notification service on it, served from a thread.
class RecordingBus {
public:
    // Starts the daemon in a child process, waits for its socket, then starts the serving thread
    // and waits until that thread reports success or failure. Both waits are bounded, so a machine
    // without dbus-daemon makes serving() false instead of hanging the test.
    RecordingBus() {
        _address = "unix:path=" + (_dir.path() / "bus").string();
        _daemon = fork();
        if (_daemon == 0) {
            const std::string arg = "--address=" + _address;
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", arg.c_str(), (char*)nullptr);
            // Reached only when the daemon could not be started. _exit ends the child at once, so
            // it neither runs on as a second copy of the test program nor performs the parent's
            // exit handlers.
            _exit(127);
        }
        // The socket file appears once the daemon listens; connecting earlier would fail. 500
        // rounds of 10 ms give it about five seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(_dir.path() / "bus"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        _thread = std::thread([this] { serve(); });
        std::unique_lock<std::mutex> lock(_lock);
        // The condition is tested under the lock before waiting, so a thread that finished first
        // is not missed.
        _ready.wait_for(lock, std::chrono::seconds(10), [this] { return _serving || _failed; });
    }
    // The order matters: the loop is stopped and the thread joined while the daemon still runs, so
    // the connection is released normally. Only then is the daemon ended, and waitpid collects it
    // so that no zombie process stays behind. _loop is null when serving never began, and then
    // there is nothing to stop.
    ~RecordingBus() {
        if (_loop) g_main_loop_quit(_loop);
        if (_thread.joinable()) _thread.join();
        if (_daemon > 0) {
            kill(_daemon, SIGTERM);
            waitpid(_daemon, nullptr, 0);
        }
    }
    bool serving() const { return _serving; }
    const std::string& address() const { return _address; }
    // Returns a copy made under the lock, because the serving thread may append while the test
    // reads.
    std::vector<std::string> shown() {
        std::lock_guard<std::mutex> g(_lock);
        return _shown;
    }

private:
    // Runs on the serving thread for each method call to the registered object; self is the bus
    // passed at registration. Each branch must answer the invocation, or the caller would wait
    // until its timeout.
    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
                       GDBusMethodInvocation* invocation, gpointer self) {
        auto* bus = static_cast<RecordingBus*>(self);
        const std::string m = method;
        if (m == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            // "&s" lends a pointer into params without copying, so these strings are not freed
            // here and are copied into a std::string before the call ends.
            g_variant_get_child(params, 0, "&s", &app);
            g_variant_get_child(params, 1, "u", &replaces);
            g_variant_get_child(params, 2, "&s", &icon);
            g_variant_get_child(params, 3, "&s", &summary);
            g_variant_get_child(params, 4, "&s", &body);
            {
                std::lock_guard<std::mutex> g(bus->_lock);
                // Only the application name, summary and body are kept, for example "Zintaro:
                // Ready? / Your Lives Are Full", which is the form the test compares with.
                bus->_shown.push_back(std::string(app) + ": " + summary + " / " + body);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
        } else if (m == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "recorder", "test", "1", "1.2"));
        } else {
            // A null value stands for an empty reply, which fits CloseNotification, the one
            // remaining method in the description.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    // Body of the serving thread: connects, exports the object, takes the service name, reports
    // the result, then handles calls until the loop is stopped.
    void serve() {
        GMainContext* context = g_main_context_new();
        // GDBus delivers calls to the context that is the thread's default when the object is
        // registered. Pushing a private one first brings them to this thread's loop; otherwise
        // they would go to the global context, which nothing here runs.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        // The address leads to a message bus and not to a single peer, so the bus flag is needed
        // for the greeting that gives the connection its unique name.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            _address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = connection ? g_dbus_node_info_new_for_xml(INTROSPECTION, &error) : nullptr;
        if (node) {
            static const GDBusInterfaceVTable vtable = {&RecordingBus::onCall, nullptr, nullptr, {}};
            // Registered before the name is requested, so a client that finds the name also finds
            // the object behind it.
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                              nullptr, &error);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
            if (reply) g_variant_unref(reply);
        }
        {
            // The flag and the loop are set in one locked step, so once the constructor sees
            // _serving the destructor has a loop to stop. On failure _loop stays null and the code
            // below goes straight to the cleanup.
            std::lock_guard<std::mutex> g(_lock);
            if (error || !node) {
                _failed = true;
            } else {
                _serving = true;
                _loop = g_main_loop_new(context, FALSE);
            }
        }
        _ready.notify_all();
        if (_loop) g_main_loop_run(_loop);
        if (error) g_error_free(error);
        if (node) g_dbus_node_info_unref(node);
        if (connection) g_object_unref(connection);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Holds the bus socket. As a member it is removed after the destructor's body, by which time
    // the daemon has ended.
    testsupport::TempDir _dir{"zintaro-bus"};
    std::string _address;
    pid_t _daemon = -1;
    std::thread _thread;
    std::mutex _lock;
    std::condition_variable _ready;
    // Both are false until serve() has a result, and then exactly one becomes true.
    bool _serving = false, _failed = false;
    GMainLoop* _loop = nullptr;
    std::vector<std::string> _shown;
};

}  // namespace

// Follows one notification to the recording service and a second one, fired without a bus address,
// to the log. The "via" value of the shown event tells which way each took.
TEST(DesktopNotifications, AFiredNotificationIsShownOnTheSessionBusAndOtherwiseLogged) {
    RecordingBus bus;
    ASSERT_TRUE(bus.serving()) << "the test's session bus did not start";
    // Set before the notification fires, so that it goes to the test's bus and not to the desktop
    // of whoever runs the test.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    testsupport::StandinRig rig(false);
    LocalNotifications& n = rig.hub().localNotifications();
    std::vector<std::string> via;
    n.addEventListener(LocalNotifications::SHOWN, [&](platform::events::Event& e) { via.push_back(e.data()["via"].str()); });
    n.registerForNotifications();
    rig.settle();
    n.schedule(5560, n.fireTimeIn(5), "Ready?", "Your Lives Are Full", "", Value::map({{"id", 5560}}));
    // Fire times are given in seconds and the clock moves in milliseconds, so 5100 passes the
    // five-second mark by a tenth of a second.
    rig.advance(5100);
    EXPECT_EQ(via, std::vector<std::string>{"desktop"});
    EXPECT_EQ(bus.shown(), std::vector<std::string>{"Zintaro: Ready? / Your Lives Are Full"});

    // Without a session bus: a log line, and no bus is launched for it.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    platform::log::Capture log;
    n.schedule(5561, n.fireTimeIn(5), "Zintaro back into the jungle!", "Zintaro back into the jungle!", "",
               Value::map({{"id", 5561}}));
    rig.advance(5100);
    EXPECT_EQ(via, (std::vector<std::string>{"desktop", "log"}));
    EXPECT_TRUE(log.contains("notification 5561: Zintaro back into the jungle! - Zintaro back into the jungle!"));
    // Still the first notification alone: the second never reached the service, although it is
    // still running.
    EXPECT_EQ(bus.shown().size(), 1u);
}
