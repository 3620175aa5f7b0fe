#pragma once
#include <QString>
#include <exception>

// The one exception type of the program: carries the Portuguese message shown to the person.
// Layers that need more (an engine error code) derive from it.
class ELumexo : public std::exception {
public:
    explicit ELumexo(QString mensagem) : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8()) {}
    const QString &Message() const { return m_mensagem; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};
