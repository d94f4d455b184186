#pragma once
// One map from command id to handler: menu items, accelerators, control-bar
// buttons and the dialogs' internal commands all dispatch through it.

#include <functional>
#include <map>

namespace vesperin::ui {

class CommandMap {
public:
    using Handler = std::function<void()>;
    using Enabler = std::function<bool()>;

    void set(int id, Handler handler) { handlers_[id] = std::move(handler); }
    // Enabled unless an enabler says otherwise.
    void setEnabler(int id, Enabler enabler) { enablers_[id] = std::move(enabler); }
    // Ticked (checked) state of a menu item, where a ticker is set.
    void setTicker(int id, Enabler ticker) { tickers_[id] = std::move(ticker); }
    bool ticked(int id) const {
        auto it = tickers_.find(id);
        return it != tickers_.end() && it->second();
    }
    bool hasTicker(int id) const { return tickers_.count(id) != 0; }
    bool has(int id) const { return handlers_.count(id) != 0; }
    bool enabled(int id) const {
        auto it = enablers_.find(id);
        return it == enablers_.end() || it->second();
    }
    // Runs the handler; an id without one (a command still to come) does nothing.
    void dispatch(int id) const {
        auto it = handlers_.find(id);
        if (it != handlers_.end() && it->second && enabled(id)) it->second();
    }

private:
    std::map<int, Handler> handlers_;
    std::map<int, Enabler> enablers_;
    std::map<int, Enabler> tickers_;
};

}  // namespace vesperin::ui
