#pragma once
// A scripted HTTP client: every request is recorded; answers come from a table by address and
// are delivered when the test runs the queue, never inside Send.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/HttpClient.h"

namespace kv::test {

class FakeHttp : public HttpClient {
public:
    std::map<std::string, HttpReply> replies; // by address; others fail
    std::vector<HttpRequest> sent;
    std::vector<RequestId> cancelled;

    static HttpReply Ok(std::string body) {
        HttpReply r;
        r.outcome = HttpReply::Outcome::Ok;
        r.status = 200;
        r.body = std::move(body);
        return r;
    }
    static HttpReply Fail(HttpReply::Outcome o = HttpReply::Outcome::Failed) {
        HttpReply r;
        r.outcome = o;
        return r;
    }

    RequestId Send(HttpRequest request, Done done) override {
        const RequestId id = next_++;
        auto it = replies.find(request.url);
        queue_.push_back({id, it == replies.end() ? Fail() : it->second, std::move(done)});
        sent.push_back(std::move(request));
        return id;
    }
    void Cancel(RequestId id) override {
        cancelled.push_back(id);
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->id == id) {
                queue_.erase(it);
                return;
            }
    }
    // Delivers answers until none is waiting.
    void Run() {
        while (!queue_.empty()) {
            Item i = std::move(queue_.front());
            queue_.pop_front();
            i.done(std::move(i.reply));
        }
    }
    // Delivers the first answer waiting, if any.
    void RunOne() {
        if (queue_.empty()) return;
        Item i = std::move(queue_.front());
        queue_.pop_front();
        i.done(std::move(i.reply));
    }
    std::size_t Waiting() const { return queue_.size(); }

private:
    struct Item {
        RequestId id;
        HttpReply reply;
        Done done;
    };
    std::deque<Item> queue_;
    RequestId next_ = 1;
};

} // namespace kv::test
