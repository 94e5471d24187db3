#pragma once
// Reading and writing the little-endian binary values of the settings lists.
// Every read checks what remains of the stream first, so damaged data can never
// make a reader allocate or copy more than the stream holds.

#include <QByteArray>
#include <QtEndian>

namespace zeda {

class StreamReader {
public:
    explicit StreamReader(const QByteArray& data) : data_(data) {}
    // The reader keeps a reference: a temporary would be gone before the first read.
    explicit StreamReader(QByteArray&&) = delete;
    qsizetype Remaining() const { return data_.size() - pos_; }
    bool Int32(qint32& out)
    {
        if (Remaining() < 4)
            return false;
        out = qFromLittleEndian<qint32>(data_.constData() + pos_);
        pos_ += 4;
        return true;
    }
    bool Byte(quint8& out)
    {
        if (Remaining() < 1)
            return false;
        out = quint8(data_[pos_++]);
        return true;
    }
    bool Bytes(qsizetype n, QByteArray& out)
    {
        if (n < 0 || n > Remaining())
            return false;
        out = data_.mid(pos_, n);
        pos_ += n;
        return true;
    }
    // A 32-bit length and that many bytes.
    bool Text(QByteArray& out)
    {
        qint32 len = 0;
        return Int32(len) && Bytes(len, out);
    }

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

class StreamWriter {
public:
    void Int32(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        data_.append(b, 4);
    }
    void Byte(quint8 v) { data_.append(char(v)); }
    void Text(const QByteArray& bytes)
    {
        Int32(qint32(bytes.size()));
        data_.append(bytes);
    }
    const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
};

} // namespace zeda
