#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Windows INI files read and written byte for byte: "[SECAO]" and "CHAVE=valor" lines, section
// and key names without regard to case, backslashes literal, Windows-1252 text, the file's own
// line ends kept (new files get CRLF). Writing one value changes only that value's bytes.
// Every call opens, reads or writes, and closes the file: nothing is cached.
class ArquivoIni {
public:
    // The value, or Padrao when the file, the section or the key is missing.
    static QString Le(const QString &Arquivo, const QString &Secao, const QString &Chave, const QString &Padrao);
    // Writes the value (replaced in place, added at the end of its section, or in a new section at
    // the end of the file), atomically. Throws ELumexo when the file cannot be written or the
    // names or value cannot be stored in an INI line.
    static void Grava(const QString &Arquivo, const QString &Secao, const QString &Chave, const QString &Valor);

    // The value held in the file contents, or nullopt.
    static std::optional<QString> valor(const QByteArray &conteudo, const QString &Secao, const QString &Chave);
    // The file contents with the value written.
    static QByteArray comValor(const QByteArray &conteudo, const QString &Secao, const QString &Chave,
                               const QString &Valor);
};
