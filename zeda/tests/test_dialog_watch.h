#pragma once
// A dialog service over the scripted one that notes, for every dialog, whether
// a transaction of the watched connections was open as it came, and can run a
// step of the test just before a dialog of a given text is answered (another
// clerk's save while this clerk reads a question, say).

#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/ScriptedDialogs.h"

#include <functional>
#include <vector>

namespace tbxtest {

class TTransactionWatch : public tbx::TDialogService {
public:
    explicit TTransactionWatch(std::vector<tbx::TDBBaseMan*> watched) : watched_(std::move(watched))
    {
        previous_ = tbx::SetDialogService(this);
    }
    ~TTransactionWatch() override { tbx::SetDialogService(previous_); }
    TTransactionWatch(const TTransactionWatch&) = delete;
    TTransactionWatch& operator=(const TTransactionWatch&) = delete;

    tbx::TDialogAnswer Run(const tbx::TDialogRequest& request) override
    {
        for (tbx::TDBBaseMan* db : watched_)
            if (db->InTransaction())
                OpenedInTransaction.push_back(request.Text);
        for (size_t i = 0; i < hooks_.size(); ++i)
            if (request.Text.contains(hooks_[i].first)) {
                auto hook = std::move(hooks_[i].second);
                hooks_.erase(hooks_.begin() + long(i));
                hook();
                break;
            }
        return previous_->Run(request);
    }
    void Blink(QWidget* control, const QString& text, int colour, int count) override
    {
        previous_->Blink(control, text, colour, count);
    }
    // Runs step once, before the first dialog whose text holds textPart is answered.
    void Before(const QString& textPart, std::function<void()> step) { hooks_.push_back({textPart, std::move(step)}); }

    // The texts of the dialogs that came while a transaction was open.
    std::vector<QString> OpenedInTransaction;

private:
    std::vector<tbx::TDBBaseMan*> watched_;
    tbx::TDialogService* previous_ = nullptr;
    std::vector<std::pair<QString, std::function<void()>>> hooks_;
};

} // namespace tbxtest
