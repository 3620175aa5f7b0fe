#include "staging/DiarioLote.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Log.h"

namespace {

const char *const kPrefixo = ".lumexo-lote-";
const char *const kSufixo = ".pendentes";
const char *const kSufixoEscrita = ".escrevendo";
// A journal being written whose process died before it was complete: its transaction never
// committed. Removed only when nobody holds it and it is this old.
constexpr qint64 kIdadeEscritaAbandonada = 10 * 60;

bool gravaTudo(int fd, const QByteArray &dados)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}

void sincronizaPasta(const QString &pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file at `caminho` is still the one open as `fd` (not deleted or replaced since it was opened).
bool mesmoArquivo(int fd, const QString &caminho)
{
    struct stat aberto {}, agora {};
    return ::fstat(fd, &aberto) == 0 && ::stat(QFile::encodeName(caminho).constData(), &agora) == 0 && aberto.st_ino == agora.st_ino
        && aberto.st_dev == agora.st_dev;
}

bool move(const QString &origem, const QString &pasta)
{
    if (!QDir(pasta).exists() && !QDir().mkpath(pasta))
        return false;
    const QString destino = QDir(pasta).filePath(QFileInfo(origem).fileName());
    QFile::remove(destino);
    if (QFile::rename(origem, destino))
        return true;
    if (QFile::copy(origem, destino)) {
        QFile::remove(origem);
        return true;
    }
    return false;
}

} // namespace

TDiarioLote::~TDiarioLote()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TDiarioLote::EhDiario(const QString &nome)
{
    return nome.startsWith(QLatin1String(kPrefixo)) && (nome.endsWith(QLatin1String(kSufixo)) || nome.endsWith(QLatin1String(kSufixoEscrita)));
}

QString TDiarioLote::Escreve(const QString &pasta, const QList<TArquivoAConfirmar> &arquivos)
{
    Apaga();
    QJsonArray lista;
    for (const TArquivoAConfirmar &a : arquivos)
        lista.append(QJsonObject{{"origem", a.Origem}, {"destino", a.Destino}, {"chave", a.Chave}, {"empresa", a.Empresa},
                                 {"numero", a.Numero}, {"serie", a.Serie}});
    const QByteArray dados = QJsonDocument(QJsonObject{{"arquivos", lista}}).toJson(QJsonDocument::Compact);
    // Named for the station, the process and the transaction: two batches on one folder never share
    // one, and one kept after a failed move is not replaced by the next group's.
    static std::atomic<int> sequencia{0};
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString base = QDir(pasta).filePath(QLatin1String(kPrefixo) + host + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-')
                                              + QString::number(++sequencia));
    const QString escrita = base + QLatin1String(kSufixoEscrita), final = base + QLatin1String(kSufixo);
    // Written under another name, locked, then renamed: whoever sees the final name finds it whole
    // and locked until this process deletes it or dies.
    const int fd = ::open(QFile::encodeName(escrita).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return QString::fromLocal8Bit(strerror(errno));
    QString erro;
    if (::flock(fd, LOCK_EX) != 0 || !gravaTudo(fd, dados) || ::fsync(fd) != 0
        || ::rename(QFile::encodeName(escrita).constData(), QFile::encodeName(final).constData()) != 0)
        erro = QString::fromLocal8Bit(strerror(errno));
    if (!erro.isEmpty()) {
        ::unlink(QFile::encodeName(escrita).constData());
        ::close(fd);
        return erro;
    }
    sincronizaPasta(pasta);
    m_fd = fd;
    m_caminho = final;
    return {};
}

void TDiarioLote::Apaga()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_caminho).constData());
    ::close(m_fd);
    m_fd = -1;
    m_caminho.clear();
}

QStringList TDiarioLote::Conclui(const QString &pasta, const std::function<bool(const TArquivoAConfirmar &)> &naErp)
{
    QStringList movidos;
    const QStringList nomes = QDir(pasta).entryList({QLatin1String(kPrefixo) + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString &nome : nomes) {
        if (!EhDiario(nome))
            continue;
        const QString caminho = QDir(pasta).filePath(nome);
        const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Closed (and unlocked) however the entry ends, an error of the ERP included.
        struct Fecha {
            int fd;
            ~Fecha() { ::close(fd); }
        } fecha{fd};
        // Held by a running batch (of this or another station): not ours to finish.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !mesmoArquivo(fd, caminho))
            continue;
        if (nome.endsWith(QLatin1String(kSufixoEscrita))) {
            if (QFileInfo(caminho).lastModified().secsTo(QDateTime::currentDateTime()) > kIdadeEscritaAbandonada)
                ::unlink(QFile::encodeName(caminho).constData());
            continue;
        }
        QFile leitura;
        QByteArray dados;
        if (leitura.open(fd, QIODevice::ReadOnly))
            dados = leitura.readAll();
        leitura.close();
        const QJsonArray lista = QJsonDocument::fromJson(dados).object().value(QLatin1String("arquivos")).toArray();
        bool completo = true;
        for (const QJsonValue &v : lista) {
            const QJsonObject o = v.toObject();
            const TArquivoAConfirmar a{o.value("origem").toString(), o.value("destino").toString(), o.value("chave").toString(),
                                       o.value("empresa").toString(), o.value("numero").toString(), o.value("serie").toString()};
            // Gone already, or its invoice not in the ERP (the transaction never committed: the
            // batch posts it as any other file).
            if (a.Origem.isEmpty() || !QFileInfo::exists(a.Origem) || !naErp(a))
                continue;
            const QString arquivo = QFileInfo(a.Origem).fileName();
            const QString destino = QDir::toNativeSeparators(QDir::cleanPath(a.Destino));
            if (move(a.Origem, a.Destino)) {
                movidos << a.Origem;
                Log().Texto().Atencao(QStringLiteral("XML  - %1: a nota %2 já estava gravada no ERP (lote interrompido depois da confirmação): "
                                                     "arquivo movido agora para %3")
                                          .arg(arquivo, a.Numero, destino));
            } else {
                completo = false;
                Log().Texto().Erro(QStringLiteral("XML  - %1: a nota %2 já estava gravada no ERP (lote interrompido depois da confirmação), "
                                                  "mas não foi possível mover o arquivo para %3")
                                       .arg(arquivo, a.Numero, destino));
            }
        }
        // Kept while a move failed: the next batch tries it again.
        if (completo)
            ::unlink(QFile::encodeName(caminho).constData());
    }
    return movidos;
}
