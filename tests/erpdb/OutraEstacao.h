#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Another station: the helper program working on the same drive folder in its own process.
class OutraEstacao {
public:
    OutraEstacao(const QString &pasta, const QStringList &comando, const QByteArray &esperaMs = {})
    {
        m_p.setProgram(QStringLiteral(ERPDB_ESTACAO));
        m_p.setArguments(QStringList{pasta} + comando);
        if (!esperaMs.isEmpty()) {
            QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
            amb.insert(QStringLiteral("LUMEXO_ERP_ESPERA_MS"), QString::fromLatin1(esperaMs));
            m_p.setProcessEnvironment(amb);
        }
        m_p.start();
    }
    ~OutraEstacao()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    // The next line the station prints (its ready line, or the answer to a script command).
    QString pronta(int ms = 20000)
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(ms))
                return QStringLiteral("(sem resposta) ") + QString::fromUtf8(m_p.readAllStandardError());
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // Sends one script command without waiting for its answer.
    void envia(const QString &comando)
    {
        m_p.write((comando + QLatin1Char('\n')).toUtf8());
        m_p.waitForBytesWritten(5000);
    }
    // Sends one script command and returns its answer.
    QString pede(const QString &comando)
    {
        envia(comando);
        return pronta();
    }
    // True when the station has an answer ready within `ms`.
    bool respondeu(int ms) { return m_p.canReadLine() || (m_p.waitForReadyRead(ms) && m_p.canReadLine()); }
    // Ends the station normally (closes its input).
    void encerra()
    {
        m_p.closeWriteChannel();
        m_p.waitForFinished(10000);
    }
    // The exit code after encerra (-1 when the station did not end normally).
    int codigoSaida() const
    {
        return m_p.state() == QProcess::NotRunning && m_p.exitStatus() == QProcess::NormalExit ? m_p.exitCode() : -1;
    }
    // Ends it the way a crash or a power cut does.
    void mata()
    {
        m_p.kill();
        m_p.waitForFinished(10000);
    }

private:
    QProcess m_p;
};
