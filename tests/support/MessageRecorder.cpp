/*
 * The handler captures this, so every message box shown while the recorder lives is appended to
 * m_messages and answered with the fixed answer.
 */
#include "support/MessageRecorder.h"

CMessageRecorder::CMessageRecorder(int answer)
    : m_handler([this, answer](const std::string& text, UINT type) {
          m_messages.push_back({text, type});
          return answer;
      }) {}

std::vector<std::string> CMessageRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : m_messages) {
        texts.push_back(message.text);
    }
    return texts;
}
