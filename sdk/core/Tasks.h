#pragma once
// The outcome of an asynchronous SDK call, as the services report it.
#include <string>
#include <vector>

namespace sdk {

enum class TaskStatus { Completed, Failed, Cancelled };

struct TaskError {
    std::string code;  // the service's own error code name; empty for other errors
    std::string message;
};

struct TaskResult {
    TaskStatus status = TaskStatus::Completed;
    std::vector<TaskError> errors;
    static TaskResult Ok() { return {}; }
    static TaskResult Fail(std::string code, std::string message) {
        return {TaskStatus::Failed, {TaskError{std::move(code), std::move(message)}}};
    }
    static TaskResult Cancel() { return {TaskStatus::Cancelled, {}}; }
};

}  // namespace sdk
